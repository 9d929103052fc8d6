#pragma once
// One spectrum as the files, the report and the exchange formats take it: the channels in use and
// the facts of its header, built once from the state so every writer sees the same values.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "app/app_state.h"
#include "app/spectrum_header.h"

namespace ztmca {

constexpr int kSnapshotRois = 16;

struct SnapshotRoi {
    bool On = false;
    std::int32_t Lch = 0;
    std::int32_t Hch = 0;
    std::uint32_t Color = 0;  // 0x00BBGGRR
    std::string Name;         // element label, e.g. "Cu-Ka"
    std::int32_t Gross = 0;   // last sums the window showed (0 when never integrated)
    std::int32_t Net = 0;
};

struct SpectrumSnapshot {
    ChannelArray Counts{};
    std::int32_t MemorySize = 0;  // channels in use, 0..8192
    std::int32_t OwnChannels = 0;  // an imported spectrum's own channels within them; 0: all

    // The header as a save writes it: memory size, maker line, calibration fields, ROI slots,
    // live, real and preset time (0.1 s units), acquisition mode, preset count, start date, and
    // the header's own comment (the one the dump and the information file show).
    SpectrumHeader Header;
    // The acquisition mode and preset count on display, which the spectrum file stores.
    std::int32_t AcquisitionMode = 0;
    std::int32_t PresetCountsShown = 0;

    // The calibration as the program applies it: energy = channel x Gain + Offset, in Unit.
    bool Calibrated = false;
    float Gain = 0.0f;
    float Offset = 0.0f;
    std::string Unit;  // free text; "Ch" at start-up
    // A fitted calibration: energy = C0 + C1 x + C2 x^2 in Unit; Gain and Offset are its line.
    bool Fitted = false;
    double C0 = 0.0;
    double C1 = 0.0;
    double C2 = 0.0;

    std::array<SnapshotRoi, kSnapshotRois> Rois{};
    std::string FileName;    // the name on the plot (no folder)
    std::string CommentBox;  // the comment box's text, which the spectrum file stores
    std::string Instrument;  // model and serial where known, else empty

    std::span<const std::int32_t> Channels() const {
        return {Counts.data(), static_cast<std::size_t>(ChannelsInUse(MemorySize))};
    }
    bool HasStartDate() const { return Header.Year != 0; }
};

}  // namespace ztmca
