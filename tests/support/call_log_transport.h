/*
 * Wraps another UsbTransport, forwards each call unchanged and appends one line per call to calls.
 * Each line holds the operation name, its arguments or transferred bytes, and a trailing FAILED
 * when the inner call returned false. Results and out-parameters pass straight through, so the
 * program behaves as it would without the log.
 */
#pragma once
// A transport in front of another that logs every call with its arguments and bytes, so that
// two programs' traffic to the same instrument can be compared call by call.
#include <string>
#include <vector>

#include "link/usb_transport.h"

namespace ztmca::testing {

class CallLogTransport final : public UsbTransport {
public:
    explicit CallLogTransport(UsbTransport& inner) : inner_(inner) {}

    std::vector<std::string> calls;

    bool ListDevices(std::vector<std::string>& serials) override { return Log("list", inner_.ListDevices(serials)); }
    bool Open(const std::string& serial, DeviceHandle& handle) override {
        return Log("open " + serial, inner_.Open(serial, handle));
    }
    bool Reset(DeviceHandle h) override { return Log("reset", inner_.Reset(h)); }
    bool SetLatencyTimer(DeviceHandle h, unsigned char ms) override {
        return Log("latency " + std::to_string(ms), inner_.SetLatencyTimer(h, ms));
    }
    bool SetTimeouts(DeviceHandle h, unsigned r, unsigned w) override {
        return Log("timeouts " + std::to_string(r) + " " + std::to_string(w), inner_.SetTimeouts(h, r, w));
    }
    bool Purge(DeviceHandle h) override { return Log("purge", inner_.Purge(h)); }
    bool Write(DeviceHandle h, const unsigned char* bytes, std::size_t count) override {
        // Writes are logged as their raw bytes, so commands appear as text.
        return Log("write " + std::string(reinterpret_cast<const char*>(bytes), count), inner_.Write(h, bytes, count));
    }
    // The inner call runs before logging, so the line holds the count the inner transport
    // reported; on failure it shows whatever waiting then held.
    bool QueueStatus(DeviceHandle h, std::size_t& waiting) override {
        const bool ok = inner_.QueueStatus(h, waiting);
        return Log("queue " + std::to_string(waiting), ok);
    }
    // Logs the bytes actually received, not the count asked for, so reads in different chunk sizes
    // give different lines.
    bool Read(DeviceHandle h, unsigned char* buffer, std::size_t count, std::size_t& received) override {
        const bool ok = inner_.Read(h, buffer, count, received);
        return Log("read " + std::string(reinterpret_cast<const char*>(buffer), received), ok);
    }
    bool Close(DeviceHandle h) override { return Log("close", inner_.Close(h)); }
    std::string Describe() const override { return inner_.Describe(); }
    std::string LastError() const override { return inner_.LastError(); }

private:
    // Returns ok unchanged, so each override can log and forward its result in one expression.
    bool Log(std::string call, bool ok) {
        calls.push_back(std::move(call) + (ok ? "" : " FAILED"));
        return ok;
    }
    UsbTransport& inner_;
};

}  // namespace ztmca::testing
