#pragma once
// How a spectrum from another program is taken in: what a reader found in its file, and the
// rules that turn it into one of this program's spectra (memory size, whole counts, a straight
// energy line in keV), telling the operator whatever had to change. The file's own channels and
// calibration are kept beside it for conversions to other exchange formats.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/file_format.h"
#include "app/roi_table.h"

namespace ztmca {

struct ForeignSpectrum {
    std::vector<double> Counts;
    double LiveSeconds = 0.0;  // 0: not in the file
    double RealSeconds = 0.0;
    bool HasStart = false;
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    // energy = c0 + c1 i + c2 i^2 on the 0-based index, in Unit; empty: no calibration
    std::vector<double> Coefficients;
    std::string Unit = "keV";
    std::string Title;
    std::string Comment;
    std::string Instrument;
    std::vector<std::pair<std::int64_t, std::int64_t>> Rois;
    // What the reader already had to say (a field dropped, counts that disagree), "; " between.
    std::string Notice;
};

// The most channels a file may hold: the converter keeps them all, a memory sums them.
constexpr std::size_t kMaxFileChannels = 65536;

// Appends text to a notice, "; " between two.
void AddNotice(std::string& notice, std::string_view text);

// How many neighbouring channels are summed into one so that the channels fit a memory: 1, 2, 4
// or 8, the smallest that fits 8192; 0 for more than 65536 channels.
std::size_t SummingFactorFor(std::size_t channels);

// The factor to keV of a unit text as files write it: "eV", "keV" or "MeV" alone or as one word
// of a longer text ("Energy Loss (eV)"), any letter case; 0 when it names none of them.
double KeVPerUnitText(std::string_view unit);

// "yyyy-mm-ddThh:mm:ss" (a blank for the T allowed) into the start: the clock as ParseClock reads
// it, a zone ("Z", "+01:00") dropped, as the wall clock is what the other formats hold too.
// False, and the start untouched, for anything else.
bool ParseStartDateTime(std::string_view text, ForeignSpectrum& s);

// The memory size that holds the channels: 512, 1024, 2048, 4096 or 8192; 0 when none does.
std::int32_t MemorySizeFor(std::size_t channels);

// The straight line through the quadratic over channels 0..n-1: unchanged when the square term
// moves no channel by more than half a channel, else the least-squares line over those channels.
// replaced says which; the coefficients stay in their unit.
void StraightCalibration(double c0, double c1, double c2, std::size_t channels, double& offset, double& gain,
                         bool& replaced);

// StraightCalibration, with what it means for the operator: empty when the line is the
// quadratic's own, else what was dropped and the largest energy error over the channels.
std::string StraightenedCalibration(double c0, double c1, double c2, std::size_t channels, std::string_view unit,
                                    double& offset, double& gain);

// Applies the rules; false with the reason in error when the spectrum cannot be taken in.
// Counts must be whole and not negative: a fractional count is rounded to the nearest whole
// count (and the notice says how many were), a negative one is refused. More than 8192 channels
// are summed (SummingFactorFor), each summed channel at the mean energy of its channels.
bool TakeForeignSpectrum(const ForeignSpectrum& in, DecodedSpectrum& out, std::string& error);

// The header an imported spectrum is taken in with: the file's ROI windows in the slots it fills;
// the other slots keep the current table's windows, and every slot its colour, as the file has none.
SpectrumHeader ImportedHeader(const DecodedSpectrum& decoded, const RoiTable& current);

}  // namespace ztmca
