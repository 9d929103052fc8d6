#pragma once
// Recovery copies of the MCA memory while an acquisition runs: ordinary spectrum files (header
// and counts) in the user's state folder, each under a name of its own (the run's start date and
// time and a sequence number). Writing one allocates nothing; pruning the folder to the newest
// copies does, so it runs outside the poll tick.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "app/form_host.h"
#include "app/spectrum_snapshot.h"
#include "files/spectrum_file.h"

namespace ztmca {

// $XDG_STATE_HOME/ztmca/recovery, or ~/.local/state/ztmca/recovery; empty when neither is set.
std::string DefaultRecoveryFolder();

// Now on the clock of file times, to compare with Newest's.
std::int64_t FileClockTicksNow();

class RecoveryCopies {
public:
    static constexpr std::size_t kKeep = 50;

    explicit RecoveryCopies(std::string folder);

    const std::string& Folder() const { return folder_; }
    // A new run: the names of its copies carry its start and count from 1. Creates the folder.
    bool BeginRun(const LocalDateTime& start);
    // Writes the snapshot's header and counts as a spectrum file; false when it could not.
    bool Write(const SpectrumSnapshot& snapshot);
    // Removes the copies of the run begun last (its own file was written), and the folder when
    // nothing else is in it.
    void RemoveRun();
    // Removes all but the newest kKeep copies, and the stale temporaries of killed writes.
    void Prune();
    // The start of the run of the newest copy and when that copy was written (file clock
    // ticks); false when there is none.
    bool Newest(LocalDateTime& runStart, std::int64_t& written) const;

private:
    std::string folder_;
    std::array<char, 32> runStamp_{};
    int sequence_ = 0;
    std::array<char, 64> name_{};
    std::array<std::uint8_t, kMaxSpectrumFileBytes> bytes_{};
};

}  // namespace ztmca
