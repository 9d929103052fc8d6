// The instrument link and acquisition: open procedure, read-outs, start, stop and clear, the poll
// loop.
#include "link/acquisition_part.h"

#include <algorithm>
#include <span>

#include "app/main_controls.h"
#include "graphics/byte_order.h"
#include "link/acquisition_figures.h"
#include "link/open_failure.h"

namespace ztmca {

AcquisitionPart::AcquisitionPart(Form& form, UsbTransport& transport, LinkClock& clock)
    : Link(transport, clock), form_(form) {}

void AcquisitionPart::Attach(PlotRefresh& plot) { plot_ = &plot; }

namespace {

constexpr std::string_view kZt740 = "ZT-740";
constexpr std::string_view kZt520 = "ZT-520";
// The identity test looks at bytes 0, 3 and 4; a shorter reply never names a model.
constexpr std::size_t kIdentityBytesTested = 5;
constexpr std::size_t kIdentityBufferBytes = 64;

std::string_view ModelFromIdentity(std::span<const unsigned char> reply) {
    if (reply.size() < kIdentityBytesTested) return {};
    if (reply[0] == kZt740[0] && reply[3] == kZt740[3]) return kZt740;
    if (reply[0] == kZt520[0] && reply[3] == kZt520[3] && reply[4] == kZt520[4]) return kZt520;
    return {};
}

}  // namespace

bool AcquisitionPart::OpenInstruments() {
    UsbTransport& usb = Link.Transport();
    std::vector<std::string> serials;
    if (!usb.ListDevices(serials)) return false;
    State.Acq.DeviceCount = static_cast<std::int32_t>(serials.size());
    form_.SetNumber(ctl::Edit2, State.Acq.DeviceCount);
    form_.SetNumber(ctl::Edit1, State.Acq.DeviceCount);
    if (serials.empty()) return false;

    // Only five handle slots exist: instruments beyond the fifth listed are left alone.
    const std::size_t considered = std::min<std::size_t>(serials.size(), kMaxInstruments);
    int j = 0;
    Link.OpenedCount = 0;
    for (std::size_t i = 0; i < considered; ++i) {
        DeviceHandle& handle = Link.HandleSlots[j];
        // A failed open leaves no handle to close.
        if (!usb.Open(serials[i], handle)) continue;
        if (!usb.Reset(handle) || !usb.SetLatencyTimer(handle, 6)) return false;
        const auto timeoutMs = static_cast<unsigned>(kLinkTimeout.count());
        usb.SetTimeouts(handle, timeoutMs, timeoutMs);
        usb.Purge(handle);

        // Waits within the link's bound until the model name can have arrived whole; a shorter
        // identity is read as it stands once the bound has passed.
        unsigned char reply[kIdentityBufferBytes];
        std::size_t received = 0;
        const ExchangeResult result = Instrument.Identify(handle, reply, kZt740.size(), received);
        if (result == ExchangeResult::WriteFailed || result == ExchangeResult::ReadFailed) return false;
        if (result == ExchangeResult::TimedOut) {
            std::size_t waiting = 0;
            if (usb.QueueStatus(handle, waiting) && waiting > 0) {
                received = 0;
                if (!usb.Read(handle, reply, std::min(waiting, sizeof reply), received)) return false;
                received = std::min(received, std::min(waiting, sizeof reply));
            }
        }
        if (j == 0) {
            const std::string_view model = ModelFromIdentity(std::span<const unsigned char>(reply, received));
            if (!model.empty()) {
                Link.ModelName.assign(model);
                form_[ctl::DevID1].Visible = true;
                form_[ctl::Edit3].Visible = true;
                form_.SetText(ctl::Edit3, model);
            }
        }
        ++j;
        Link.OpenedCount = j;
    }

    State.Acq.DeviceOpened = 1;
    for (const ControlId name : {ctl::McaStart, ctl::McaStop, ctl::McaClear, ctl::SxfmStart, ctl::SxfmStop, ctl::SxfmClear})
        form_[name].Enabled = true;
    for (int k = 1; k < j; ++k) usb.Close(Link.HandleSlots[k]);
    return true;
}

void AcquisitionPart::CloseLostLink() {
    if (Link.OpenedCount > 0) Link.Transport().Close(Link.HandleSlots[0]);
    Link.OpenedCount = 0;
    State.Acq.DeviceCount = 0;
    State.Acq.DeviceOpened = 0;
    failedStatusReads_ = 0;
    linkLost_ = false;
}

void AcquisitionPart::McaOpenClick() {
    // After a lost link the open procedure runs again on a fresh handle.
    if (linkLost_) CloseLostLink();
    if (State.Acq.DeviceCount != 0) return;
    if (OpenInstruments())
        form_.SetNumber(ctl::Edit2, State.Acq.DeviceCount);
    else
        form_.SetText(ctl::Edit2, "Error");
    if (const std::string why = OpenFailureText(Link.Transport().LastError()); !why.empty()) form_.SetText(ctl::Edit1, why);
}

bool AcquisitionPart::ReadStatus() {
    std::size_t received = 0;
    if (!Instrument.ReadStatus(State.Status.Bytes, received)) return false;
    form_.SetNumber(ctl::Edit13, static_cast<std::int32_t>(received));
    return true;
}

std::int32_t AcquisitionPart::StatusMemorySize() const {
    const int channels = ChannelsInUse(State.Status.I16(status::kMemorySize));
    return channels - channels % kReadoutBlockChannels;
}

void AcquisitionPart::ApplyStatusView() { plot_->TakeStatusView(State.Status); }

bool AcquisitionPart::ReadSpectrum() {
    SpectrumMemory& m = State.Memory;
    // Whatever the memory size claims, the clamp keeps every block inside the 8192 channels. Only
    // whole blocks are read, and only channels read are summed.
    const int blocks = ChannelsInUse(m.MemorySize) / kReadoutBlockChannels;
    unsigned char block[kReadoutBlockChannels * 4];
    for (int k = 0; k < blocks; ++k) {
        std::size_t received = 0;
        const ExchangeResult result = Instrument.ReadBlock(k + 1, block, received);
        // A failed queue call skips the block: its channels keep their old values. A silent
        // instrument ends the read-out, so that it costs one time-out and not one per block.
        if (result == ExchangeResult::QueueFailed) continue;
        if (result != ExchangeResult::Ok) return false;
        const std::span<const std::uint8_t> bytes(block, received);
        const int channels = static_cast<int>(received / 4);
        for (int i = 0; i < channels; ++i) m.MainCounts[k * kReadoutBlockChannels + i] = ReadI32(bytes, 4 * i);
    }
    std::int32_t peak = 0;
    std::uint64_t total = 0;
    const int n = blocks * kReadoutBlockChannels;
    for (int ch = 10; ch < n; ++ch) {
        peak = std::max(peak, m.MainCounts[ch]);
        total += static_cast<std::uint32_t>(m.MainCounts[ch]);
    }
    m.PeakCount = peak;
    m.CountsSoFar = total;
    m.TotalCounts = static_cast<float>(static_cast<std::uint32_t>(total));  // wraps modulo 2^32 by design
    return true;
}

void AcquisitionPart::SetTimer(bool on) { form_[ctl::Timer1].Enabled = on; }

bool AcquisitionPart::SendMode(std::int32_t mode) {
    if (!Instrument.SetMode(mode)) return false;
    State.Acq.AcquisitionMode = mode;
    return true;
}

bool AcquisitionPart::SendStart() {
    if (!Instrument.Start()) {
        State.Acq.Acquiring = 0;
        return false;
    }
    State.Acq.Acquiring = 1;
    form_.SetText(ctl::Edit10, form_.Host().FormatDateTime(form_.Host().Now()));
    return true;
}

bool AcquisitionPart::SendStop() {
    if (!Instrument.Stop()) return false;
    SetTimer(false);
    State.Acq.Acquiring = 0;
    return true;
}

bool AcquisitionPart::SendClear() {
    if (!Instrument.Clear()) return false;
    ClearMainCounts(State.Memory);
    // The "kcts" read-out and the live time start again from nothing.
    State.Memory.TotalCounts = 0.0f;
    State.Memory.CountsSoFar = 0;
    return true;
}

bool AcquisitionPart::SendMemorySize(std::int32_t memorySize) {
    if (!Instrument.SetMemorySize(memorySize)) return false;
    State.Memory.MemorySize = memorySize;
    return true;
}

void AcquisitionPart::McaStartClick() {
    SpectrumMemory& m = State.Memory;
    m.CurrentHeader = m.LiveHeader;
    if (State.Acq.DeviceOpened == 1) {
        SendMode(0);
        SendStart();
        SetTimer(true);
    }
    const LocalDateTime now = form_.Host().Now();
    SpectrumHeader& h = m.CurrentHeader;
    h.Year = static_cast<std::int16_t>(now.Year);
    h.Month = static_cast<std::int16_t>(now.Month);
    h.Day = static_cast<std::int16_t>(now.Day);
    h.Hour = static_cast<std::int16_t>(now.Hour);
    h.Minute = static_cast<std::int16_t>(now.Minute);
    h.Second = static_cast<std::int16_t>(now.Second);
    SetName(m.CurrentName, "MCA");
    plot_->DrawLogAxis(true);
    plot_->RequestRedraw(false);
}

void AcquisitionPart::McaStopClick() {
    SendMode(0);
    // An accepted stop redraws the read-outs and the title, so the run no longer looks alive.
    plot_->RequestRedraw(SendStop());
}

void AcquisitionPart::McaClearClick() {
    SendMode(0);
    SendClear();
    plot_->RequestRedraw(true);
}

void AcquisitionPart::SxfmStartClick() {
    SendMode(State.Mcs.ModeCode);
    SendStart();
    SetTimer(true);
    form_.SetText(ctl::Edit8, "MCS");
    plot_->DrawLogAxis(true);
    plot_->RequestRedraw(false);
}

void AcquisitionPart::SxfmStopClick() {
    SendMode(State.Mcs.ModeCode);
    if (State.Acq.Acquiring == 1 && SendStop()) plot_->RequestRedraw(true);
}

void AcquisitionPart::SxfmPauseClick() { SxfmStopClick(); }

void AcquisitionPart::SxfmClearClick() {
    SendMode(State.Mcs.ModeCode);
    SendClear();
    plot_->RequestRedraw(true);
}

void AcquisitionPart::StatusReadFailed() {
    // One failure just ends the tick: a hiccup must not end a long run.
    if (++failedStatusReads_ < 3) return;
    linkLost_ = true;
    SetTimer(false);
    State.Acq.Acquiring = 0;
    form_.SetText(ctl::Edit1, "MCA No Response !");
    plot_->RequestRedraw(true);
}

void AcquisitionPart::Timer1Timer() {
    plot_->NeedFullRedraw();
    if (!ReadStatus()) {
        StatusReadFailed();
        return;
    }
    failedStatusReads_ = 0;
    ApplyStatusView();
    const DeviceStatus& s = State.Status;
    const std::int16_t mode = s.I16(status::kMode);
    const bool mcs = mode > 1;
    if (mcs) form_.SetNumber(ctl::Edit4, s.I32(status::kSweeps));
    // Offset 276 sizes every read-out, MCS ones included. A garbled size is held to the channel
    // memory and to whole blocks here, so no later scan, copy or file write can be led past the
    // channels read.
    State.Memory.MemorySize = StatusMemorySize();
    form_.SetNumber(ctl::Edit9, State.Memory.MemorySize);

    SetTimer(false);
    ReadSpectrum();
    SetTimer(true);

    AcquisitionState& acq = State.Acq;
    const float deadTimePerEvent = State.Pha.DeadTimePerEvent;
    State.Memory.CountRate = static_cast<float>(s.I16(status::kCountRate)) * 10.0f;
    acq.RealTime = RealTimeFromStatus(s.I32(status::kRealTime));
    acq.LiveTime = LiveTimeOf(acq.RealTime, State.Memory.CountsSoFar, deadTimePerEvent);
    acq.DeadTimeShown = DeadTimeShownOf(State.Memory.CountRate, deadTimePerEvent);

    if (s.I16(status::kRunning) != 0) {
        plot_->RequestRedraw(true);
        return;
    }

    // The acquisition has ended: a last read-out, stop the instrument, stop polling.
    SetTimer(false);
    ReadSpectrum();
    SendStop();
    acq.Acquiring = 0;
    if (mcs) {
        form_.SetNumber(ctl::Edit4, s.I32(status::kSweeps));
    } else {
        acq.RealTime = RealTimeFromStatus(s.I32(status::kRealTime));
        acq.LiveTime = LiveTimeOf(acq.RealTime, State.Memory.CountsSoFar, deadTimePerEvent);
        // A stop at the preset time shows the preset; a stop at the preset count keeps the time
        // that was really measured, which the preset time would misstate. The count stop is
        // known from the instrument's mode or, as the start's mode 0 follows the set-up's mode 1,
        // from the set-up that chose it.
        const bool countStop = mode == 1 || State.Pha.StopCondition == 1;
        if (!countStop) acq.RealTime = State.Pha.PresetTime;
    }
    plot_->RequestRedraw(true);
}

}  // namespace ztmca
