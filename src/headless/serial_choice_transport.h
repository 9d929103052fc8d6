/*
 * Wraps another UsbTransport held by reference, so the inner transport must outlive this one.
 * Every call passes straight through except ListDevices, which filters the list. The chosen serial
 * is kept as a copy of its own. The error text and the simulation control stay those of the inner
 * transport, so failures still read as its failures.
 */
#pragma once
// A transport that lists only the instrument with one serial number, so that the open procedure,
// which takes the first instrument listed, takes that one and leaves the others alone.
#include <string>

#include "link/usb_transport.h"

namespace ztmca {

class SerialChoiceTransport final : public UsbTransport {
public:
    // Only the serial given here is ever listed. An empty serial lists nothing unless the inner
    // transport reports an empty serial.
    SerialChoiceTransport(UsbTransport& inner, std::string serial) : inner_(inner), serial_(std::move(serial)) {}

    bool ListDevices(std::vector<std::string>& serials) override;
    // Open does not compare its serial with serial_. The choice rests only on what ListDevices
    // offers the open procedure.
    bool Open(const std::string& serial, DeviceHandle& handle) override { return inner_.Open(serial, handle); }
    bool Reset(DeviceHandle handle) override { return inner_.Reset(handle); }
    bool SetLatencyTimer(DeviceHandle handle, unsigned char ms) override { return inner_.SetLatencyTimer(handle, ms); }
    bool SetTimeouts(DeviceHandle handle, unsigned readMs, unsigned writeMs) override {
        return inner_.SetTimeouts(handle, readMs, writeMs);
    }
    bool Purge(DeviceHandle handle) override { return inner_.Purge(handle); }
    bool Write(DeviceHandle handle, const unsigned char* bytes, std::size_t count) override {
        return inner_.Write(handle, bytes, count);
    }
    bool QueueStatus(DeviceHandle handle, std::size_t& waiting) override { return inner_.QueueStatus(handle, waiting); }
    bool Read(DeviceHandle handle, unsigned char* buffer, std::size_t count, std::size_t& received) override {
        return inner_.Read(handle, buffer, count, received);
    }
    bool Close(DeviceHandle handle) override { return inner_.Close(handle); }
    SimulationControl* Simulation() override { return inner_.Simulation(); }
    std::string Describe() const override { return inner_.Describe(); }
    // This also reports a failure from the inner ListDevices, because the filter adds no error of
    // its own.
    std::string LastError() const override { return inner_.LastError(); }

private:
    UsbTransport& inner_;
    std::string serial_;
};

}  // namespace ztmca
