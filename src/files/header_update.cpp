/*
 * Copies the save-time state into a spectrum header: the memory size, ROI slots, calibration and
 * acquisition times overwrite their fields, and every other field keeps what the header held.
 * Values stored in the header's 16-bit fields keep only the low half of the 32-bit source.
 */
#include "files/header_update.h"

namespace ztmca {
namespace {

// Masks to the low 16 bits and reads them as signed: 70000 (0x11170) becomes 4464, and 40000
// becomes -25536.
std::int16_t Low16(std::int32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

}  // namespace

void UpdateSavedFields(SpectrumHeader& header, std::int32_t memorySize, const EnergyCalibration& calibration,
                       const RoiTable& rois, const AcquisitionState& acq) {
    header.MemorySize = Low16(memorySize);
    SetMakerLine(header);
    if (calibration.Valid != 0) {
        header.CalibrationMarker = 0.0f;
        header.CalibrationGain = calibration.Gain;
        header.CalibrationOffset = calibration.Offset;
    } else {
        header.CalibrationMarker = 1.0f;
        header.CalibrationGain = 0.0f;
    }
    StoreExtendedCalibration(header, calibration);
    for (std::size_t k = 0; k < kRoiCount; ++k) {
        header.RoiLch[k] = Low16(rois.Entries[k].RoiLch);
        header.RoiHch[k] = Low16(rois.Entries[k].RoiHch);
        header.RoiColor[k] = Low16(rois.Entries[k].Color);
    }
    header.LiveTime = acq.LiveTime;
    header.RealTime = acq.RealTime;
    header.PresetTime = acq.PresetTimeShown;
}

}  // namespace ztmca
