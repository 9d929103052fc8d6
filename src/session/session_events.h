#pragma once
// What a session tells its observers: each change as a typed event, so nobody has to poll a
// counter or look at which button was pressed to learn what happened.
#include <string>

namespace ztmca {

enum class AcquisitionEnd {
    PresetTime,   // the instrument reached its preset time
    PresetCount,  // its preset count, or an MCS run its sweeps
    Stopped,      // the operator stopped it
    LinkLost,     // the instrument stopped answering
};

enum class SaveKind { SpectrumFile, AsciiDump, InfoFile, Export };

class SessionObserver {
public:
    // Counts of the MCA memory or a work memory changed (a read-out, a file, a clear).
    virtual void SpectrumChanged() {}
    virtual void RoisChanged() {}
    virtual void CalibrationChanged() {}
    // The MCA memory is about to lose its counts to a clear the instrument accepted.
    virtual void SpectrumClearing() {}
    virtual void AcquisitionEnded(AcquisitionEnd) {}
    virtual void Saved(const std::string& /*path*/, SaveKind) {}
    virtual void LinkLost() {}

protected:
    ~SessionObserver() = default;
};

}  // namespace ztmca
