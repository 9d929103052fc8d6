// Drives the instrument link through the main window's handlers while a transport answers every
// call from the fuzzer's bytes: lists of any length, replies of any length and content, queue
// counts of any size, a failure at any call, time passing at any call. Besides the sanitizers'
// checks, no handler's run of exchanges may wait longer than the link's bound (the stop command
// has a bound of its own), and nothing may throw out of a handler.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/form_host.h"
#include "link/device_link.h"
#include "link/link_clock.h"
#include "link/usb_transport.h"
#include "main_form/main_form.h"

namespace {

using namespace std::chrono_literals;

void Require(bool condition) {
    if (!condition) std::abort();
}

// Time passes in the link's pauses and, as on a slow bus, inside transport calls; only the
// pauses are the link's own waiting.
class FuzzClock final : public ztmca::LinkClock {
public:
    std::chrono::steady_clock::time_point Now() override { return now; }
    void Pause(std::chrono::microseconds duration) override {
        now += duration;
        paused += duration;
    }

    std::chrono::steady_clock::time_point now{};
    std::chrono::microseconds paused{};
};

class FuzzHost final : public ztmca::FormHost {
public:
    explicit FuzzHost(FuzzedDataProvider& in) : in_(in) {}
    void DrawText(ztmca::Bitmap&, int, int, std::string_view, ztmca::Colour) override {}
    int TextWidth(std::string_view text) override { return static_cast<int>(text.size()) * 6; }
    bool RunModal(ztmca::Form&) override { return in_.ConsumeBool(); }
    bool AskOpenFile(const ztmca::FileDialogOptions&, std::string&) override { return false; }
    bool AskSaveFile(const ztmca::FileDialogOptions&, std::string&) override { return false; }
    void ShowError(std::string_view) override {}
    ztmca::LocalDateTime Now() override { return {2026, 12, 11, 9, 30, 0}; }
    std::string FormatDateTime(const ztmca::LocalDateTime&) override { return "2026/12/11 09:30:00"; }
    void CloseMainWindow() override {}
    std::string ShortDate(const ztmca::LocalDateTime&) override { return "2026/12/11"; }
    std::string LongTime(const ztmca::LocalDateTime&) override { return "09:30:00"; }
    bool HasPrinter() override { return false; }
    bool RunPrinterSetup(bool&, std::string&) override { return false; }
    int Ask(std::string_view, const std::vector<std::string>& buttons) override {
        return buttons.empty() ? 0 : static_cast<int>(in_.ConsumeIntegralInRange<std::size_t>(0, buttons.size() - 1));
    }
    std::unique_ptr<ztmca::PrintJob> BeginPrint(const ztmca::PrintTarget&, std::string& error) override {
        error = "no printer";
        return nullptr;
    }
    bool PrintWindowImage(const ztmca::PrintTarget&, std::string& error) override {
        error = "no printer";
        return false;
    }

private:
    FuzzedDataProvider& in_;
};

// Every answer comes from the fuzzer. Once its bytes run out every call fails, which ends any
// wait at once.
class FuzzTransport final : public ztmca::UsbTransport {
public:
    FuzzTransport(FuzzedDataProvider& in, FuzzClock& clock) : in_(in), clock_(clock) {}

    std::vector<std::string> stops;  // "$S;" commands written, so the bound can allow for them

    bool ListDevices(std::vector<std::string>& serials) override {
        if (!Call()) return false;
        serials.clear();
        const auto count = in_.ConsumeIntegralInRange<std::size_t>(0, 8);
        for (std::size_t i = 0; i < count; ++i) serials.push_back("FZ" + std::to_string(i));
        return true;
    }
    bool Open(const std::string&, ztmca::DeviceHandle& handle) override {
        if (!Call()) return false;
        handle = in_.ConsumeIntegral<ztmca::DeviceHandle>();
        return true;
    }
    bool Reset(ztmca::DeviceHandle) override { return Call(); }
    bool SetLatencyTimer(ztmca::DeviceHandle, unsigned char) override { return Call(); }
    bool SetTimeouts(ztmca::DeviceHandle, unsigned, unsigned) override { return Call(); }
    bool Purge(ztmca::DeviceHandle) override { return Call(); }
    bool Write(ztmca::DeviceHandle, const unsigned char* bytes, std::size_t count) override {
        Require(bytes != nullptr || count == 0);
        const std::string command(reinterpret_cast<const char*>(bytes), count);
        if (command == "$S;") stops.push_back(command);
        return Call();
    }
    bool QueueStatus(ztmca::DeviceHandle, std::size_t& waiting) override {
        if (!Call()) return false;
        // Small counts, block-sized ones and absurd ones alike.
        switch (in_.ConsumeIntegralInRange<int>(0, 3)) {
            case 0: waiting = in_.ConsumeIntegralInRange<std::size_t>(0, 16); break;
            case 1: waiting = in_.ConsumeIntegralInRange<std::size_t>(0, 1024); break;
            case 2: waiting = in_.ConsumeIntegralInRange<std::size_t>(0, 70000); break;
            default: waiting = in_.ConsumeIntegral<std::size_t>(); break;
        }
        return true;
    }
    bool Read(ztmca::DeviceHandle, unsigned char* buffer, std::size_t count, std::size_t& received) override {
        if (!Call()) return false;
        // The bytes delivered never exceed what was asked for, but the count reported may.
        const std::vector<std::uint8_t> bytes = in_.ConsumeBytes<std::uint8_t>(count);
        std::copy(bytes.begin(), bytes.end(), buffer);
        received = bytes.size() + (in_.ConsumeBool() ? in_.ConsumeIntegralInRange<std::size_t>(0, 4096) : 0);
        return true;
    }
    bool Close(ztmca::DeviceHandle) override { return Call(); }

private:
    // Whether the call succeeds; it may also take some time, as a slow bus does.
    bool Call() {
        if (in_.ConsumeBool()) clock_.now += std::chrono::microseconds(in_.ConsumeIntegralInRange<int>(0, 400000));
        return in_.ConsumeBool();
    }

    FuzzedDataProvider& in_;
    FuzzClock& clock_;
};

void RunHandler(ztmca::MainForm& form, int which) {
    switch (which) {
        case 0: form.Acquisition.McaOpenClick(); break;
        case 1: form.Acquisition.Timer1Timer(); break;
        case 2: form.View.ExpandClick(); break;
        case 3: form.View.CompresClick(); break;
        case 4: form.Setup.Button10Click(); break;
        case 5: form.Setup.Button7Click(); break;
        case 6: form.Acquisition.McaStartClick(); break;
        case 7: form.Acquisition.McaStopClick(); break;
        case 8: form.Acquisition.McaClearClick(); break;
        case 9: form.Acquisition.SxfmStartClick(); break;
        case 10: form.Acquisition.SxfmStopClick(); break;
        case 11: form.View.ShowMcaMemory(); break;
        case 12: form.View.VfsOfsetClick(); break;
        default: form.View.AutoVfsClick(); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    FuzzClock clock;
    FuzzHost host(in);
    FuzzTransport transport(in, clock);
    ztmca::MainForm form(host, transport, clock);
    // Open first most of the time: most handlers only talk to an opened instrument.
    if (in.ConsumeBool()) form.Acquisition.McaOpenClick();
    while (in.remaining_bytes() > 0) {
        const int which = in.ConsumeIntegralInRange<int>(0, 13);
        transport.stops.clear();
        clock.paused = {};
        {
            // As the window's event dispatch does for every handler.
            const ztmca::LinkRun run(form.Link);
            RunHandler(form, which);
        }
        // One bound for the run, one more for each stop command; a pause may overrun by its length.
        const auto stops = static_cast<int>(transport.stops.size());
        Require(clock.paused <= ztmca::kLinkTimeout * (1 + stops) + 1ms * (1 + stops));
        Require(form.State.Memory.MemorySize >= 0 && form.State.Memory.MemorySize <= ztmca::kMaxChannels);
    }
    return 0;
}
