/*
 * Handles the subtract-background and add-spectra commands: it runs their dialogs, and each
 * dialog's Apply calls SubtractBackground or AddSpectra through a lambda that captures this. Each
 * of these builds Operands, which are spans over the spectrum on display, a work memory or a
 * loaded file, with their times and names. It checks that the sizes match, computes into the
 * member buffer result_, and then TakeResult copies that buffer into work memory k along with a
 * header and a name. A refusal sets the status line and the status bar and returns its reason,
 * which the dialog shows.
 */
#include "main_form/work_memory_arithmetic.h"

#include <memory>

#include "analysis/spectrum_arithmetic.h"
#include "app/main_controls.h"
#include "app/text_convert.h"
#include "files/file_names.h"
#include "files/spectrum_file.h"

namespace ztmca {
namespace {

constexpr char kSubtractError[] = "Error ! Subtract BG";
constexpr char kAddError[] = "Error ! Add Spectra";

// One spectrum as the arithmetic takes it: its channels, times (0.1 s) and name.
struct Operand {
    std::span<const std::int32_t> Counts;
    std::int32_t LiveTime = 0;
    std::int32_t RealTime = 0;
    std::string Name;
    const SpectrumHeader* Header = nullptr;
};

// The length is the memory size's channels in use; the times come from the acquisition state, not
// from the header.
Operand OnDisplay(const AppState& s) {
    const SpectrumMemory& m = s.Memory;
    return {std::span<const std::int32_t>(m.MainCounts.data(), static_cast<std::size_t>(ChannelsInUse(m.MemorySize))),
            s.Acq.LiveTime, s.Acq.RealTime, m.CurrentName.empty() ? "the spectrum on display" : m.CurrentName,
            &m.CurrentHeader};
}

// k is 1..3 and indexes slot k-1; the span's length follows that memory's own header size.
Operand WorkMemory(const AppState& s, int k) {
    const SpectrumMemory& m = s.Memory;
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const SpectrumHeader& h = m.WorkHeaders[i];
    return {std::span<const std::int32_t>(m.WorkCounts[i].data(), static_cast<std::size_t>(ChannelsInUse(h.MemorySize))),
            h.LiveTime, h.RealTime, "WK" + std::to_string(k), &h};
}

// b is checked first, so when both are empty the message names b. Sizes of 1024 and 2048 give "WK1
// has 1024 channels, WK2 2048".
std::string SizeProblem(const Operand& a, const Operand& b) {
    if (b.Counts.empty()) return b.Name + " holds no spectrum";
    if (a.Counts.empty()) return a.Name + " holds no spectrum";
    if (a.Counts.size() != b.Counts.size())
        return a.Name + " has " + std::to_string(a.Counts.size()) + " channels, " + b.Name + " " +
               std::to_string(b.Counts.size());
    return {};
}

}  // namespace

// The lambdas capture this and run only when Apply is clicked, after construction has finished.
WorkMemoryArithmetic::WorkMemoryArithmetic(Form& form, Session& session, ViewRequests plot)
    : BgDialog(form.Host(), [this](const SubtractRequest& r) { return SubtractBackground(r); }),
      AddDialog(form.Host(), [this](const AddRequest& r) { return AddSpectra(r); }),
      form_(form),
      session_(session),
      plot_(std::move(plot)) {}

void WorkMemoryArithmetic::SubtractBg1Click() {
    BgDialog.Open();
    form_.Host().RunModal(BgDialog);
}

void WorkMemoryArithmetic::AddSpectra1Click() {
    AddDialog.Open();
    form_.Host().RunModal(AddDialog);
}

// Returns the reason so that a callback can refuse in one statement.
std::string WorkMemoryArithmetic::Refuse(const char* status, const std::string& why) {
    form_.SetText(ctl::Edit1, status);
    form_.SayWhy(why);
    return why;
}

std::string WorkMemoryArithmetic::SubtractBackground(const SubtractRequest& request) {
    const AppState& s = session_.State();
    const Operand sample = OnDisplay(s);
    Operand background;
    // The background span points into this buffer, so the buffer must live until the result has
    // been computed.
    std::unique_ptr<SpectrumLoadBuffer> file;
    if (request.Source == BgSourceChoice::File) {
        std::string path;
        const FileDialogOptions options{"Background", "Spectrum(*.dat)|*.dat|All files(*.*)|*.*", "dat", "", nullptr,
                                        folders::kSpectra};
        // A cancelled file dialog refuses without touching the status line.
        if (!form_.Host().AskOpenFile(options, path)) return "No background file chosen";
        file = std::make_unique<SpectrumLoadBuffer>();
        std::string why;
        const SpectrumBlocks blocks = LoadSpectrumFile(PathFromUtf8(path), *file, why);
        if (!blocks.Accepted()) return Refuse(kSubtractError, FileNamePart(path) + ": " + why);
        background = {std::span<const std::int32_t>(file->Counts.data(), static_cast<std::size_t>(blocks.Channels)),
                      blocks.Header.LiveTime, blocks.Header.RealTime, FileNamePart(path), nullptr};
    } else {
        // The enumerators Wk1..Wk3 are 0..2, so adding one gives work memory 1..3; File has been
        // handled above.
        background = WorkMemory(s, static_cast<int>(request.Source) + 1);
    }
    if (std::string why = SizeProblem(sample, background); !why.empty()) return Refuse(kSubtractError, why);
    const bool live = request.Scale == TimeBasis::Live;
    double factor = 0.0;
    std::string why;
    const std::string basis = live ? "live time of " : "real time of ";
    // TimeRatio yields the scale factor or a reason; on failure no channel is changed.
    if (!TimeRatio(live ? sample.LiveTime : sample.RealTime, live ? background.LiveTime : background.RealTime,
                   basis + sample.Name, basis + background.Name, factor, why))
        return Refuse(kSubtractError, why + ": nothing subtracted");
    SubtractScaled(sample.Counts, background.Counts, factor, result_);

    // The times are set from the sample operand because, for the spectrum on display, they come
    // from the acquisition state and not from its header.
    SpectrumHeader header = *sample.Header;
    header.LiveTime = sample.LiveTime;
    header.RealTime = sample.RealTime;
    header.MemorySize = static_cast<std::int16_t>(sample.Counts.size());
    // With a factor of 2 this gives a name like "WK1 - 2 x WK2"; %.6g keeps at most six
    // significant digits.
    const std::string name = Format("%s - %.6g x %s", sample.Name.c_str(), factor, background.Name.c_str());
    SetHeaderComment(header, name);
    TakeResult(request.Target, header, name);
    form_.SetText(ctl::Edit1, "Subtracted into WK" + std::to_string(request.Target));
    return {};
}

std::string WorkMemoryArithmetic::AddSpectra(const AddRequest& request) {
    const AppState& s = session_.State();
    // A source of 0 means the spectrum on display, and 1..3 a work memory.
    const Operand a = request.SourceA == 0 ? OnDisplay(s) : WorkMemory(s, request.SourceA);
    const Operand b = request.SourceB == 0 ? OnDisplay(s) : WorkMemory(s, request.SourceB);
    if (std::string why = SizeProblem(a, b); !why.empty()) return Refuse(kAddError, why + "; nothing added");
    AddCounts(a.Counts, b.Counts, result_);
    SpectrumHeader header = *a.Header;
    header.LiveTime = AddTimes(a.LiveTime, b.LiveTime);
    header.RealTime = AddTimes(a.RealTime, b.RealTime);
    header.MemorySize = static_cast<std::int16_t>(a.Counts.size());
    const std::string name = a.Name + " + " + b.Name;
    SetHeaderComment(header, name);
    TakeResult(request.Target, header, name);
    form_.SetText(ctl::Edit1, "Added into WK" + std::to_string(request.Target));
    return {};
}

void WorkMemoryArithmetic::TakeResult(int k, const SpectrumHeader& header, const std::string& name) {
    SpectrumMemory& m = session_.State().Memory;
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const std::size_t n = static_cast<std::size_t>(header.MemorySize);
    // Copies the result's n channels and zeroes the rest, so no channels from a longer earlier
    // spectrum remain.
    std::copy_n(result_.begin(), n, m.WorkCounts[i].begin());
    std::fill(m.WorkCounts[i].begin() + static_cast<std::ptrdiff_t>(n), m.WorkCounts[i].end(), 0);
    m.WorkHeaders[i] = header;
    m.WorkNames[i] = name;
    // A work memory on display is shown again at once; otherwise a redraw updates its overlay.
    if (session_.ShownMemory() == k)
        plot_.ShowWorkMemory(k);
    else
        plot_.RequestRedraw(true);  // its overlay follows
}

}  // namespace ztmca
