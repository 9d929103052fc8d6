#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace ztmca {
using DeviceHandle = int;

// The simulated instrument's source, chosen by the operator between acquisitions.
class SimulationControl {
public:
    virtual ~SimulationControl() = default;
    virtual std::vector<std::string> SourceNames() const = 0;
    virtual std::string CurrentSource() const = 0;
    // False for a name that is not in SourceNames().
    virtual bool ChooseSource(const std::string& name) = 0;
};

// The ten operations that the instrument link relies on. Each returns false on failure.
class UsbTransport {
public:
    virtual ~UsbTransport() = default;
    virtual bool ListDevices(std::vector<std::string>& serials) = 0;   // serial numbers, list order
    virtual bool Open(const std::string& serial, DeviceHandle& handle) = 0;
    virtual bool Reset(DeviceHandle handle) = 0;
    virtual bool SetLatencyTimer(DeviceHandle handle, unsigned char milliseconds) = 0;
    virtual bool SetTimeouts(DeviceHandle handle, unsigned readMs, unsigned writeMs) = 0;
    virtual bool Purge(DeviceHandle handle) = 0;                       // receive and transmit
    virtual bool Write(DeviceHandle handle, const unsigned char* bytes, std::size_t count) = 0;
    virtual bool QueueStatus(DeviceHandle handle, std::size_t& waiting) = 0;
    virtual bool Read(DeviceHandle handle, unsigned char* buffer, std::size_t count,
                      std::size_t& received) = 0;
    virtual bool Close(DeviceHandle handle) = 0;
    // The simulated instrument's controls; a real transport has none.
    virtual SimulationControl* Simulation() { return nullptr; }
    // What the operator should see: model and serial, or "Simulated: gamma"; empty when unknown.
    virtual std::string Describe() const { return {}; }
};
}  // namespace ztmca
