/*
 * Saves the session's ROI table to a .roi file the operator picks and loads one back into it,
 * reporting each outcome in Edit1 and refusals through SayWhy. A load reads and decodes the whole
 * file before it touches the table, then tells the session, the instrument when needed, the ROI
 * page and the plot.
 */
#include "main_form/roi_set_files.h"

#include <array>
#include <string>
#include <vector>

#include "app/main_controls.h"
#include "app/regular_file.h"
#include "app/spectrum_header.h"
#include "files/atomic_file.h"
#include "files/file_names.h"
#include "roi/roi_set_file.h"

namespace ztmca {
namespace {

constexpr char kFilter[] = "ROI set(*.roi)|*.roi|All files(*.*)|*.*";
// Sixteen lines of at most a few dozen bytes; a larger file is not an ROI set.
constexpr std::size_t kMaxRoiFileBytes = 64 * 1024;

}  // namespace

void RoiSetFiles::Refuse(const std::string& why) {
    form_.SetText(ctl::Edit1, "Error ! ROI File");
    form_.SayWhy(why);
}

void RoiSetFiles::SaveRois1Click() {
    std::string path;
    // A cancelled dialog returns with nothing said.
    if (!form_.Host().AskSaveFile({"Save ROIs", kFilter, "roi", "", nullptr, folders::kRois}, path)) return;
    const std::string text = EncodeRoiSet(session_.Rois());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // Written atomically: on failure the file already at path stays as it was.
    if (SaveFileAtomically(PathFromUtf8(path), {bytes, text.size()}) != SaveResult::Saved) {
        form_.SetText(ctl::Edit1, "File Write Error !");
        form_.SayWhy(FileNamePart(path) + ": not written; the file there is as it was");
        return;
    }
    form_.SetText(ctl::Edit1, "ROIs saved");
}

void RoiSetFiles::LoadRois1Click() {
    std::string path;
    if (!form_.Host().AskOpenFile({"Load ROIs", kFilter, "roi", "", nullptr, folders::kRois}, path)) return;
    const std::string name = FileNamePart(path);
    RegularFile file;
    std::string why;
    if (!file.Open(PathFromUtf8(path), why)) return Refuse(name + ": " + why);
    // The size is checked before the buffer is sized from it.
    if (file.Size() > kMaxRoiFileBytes) return Refuse(name + ": too large for an ROI set");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
    std::size_t received = 0;
    if (!file.ReadStart(bytes, received, why)) return Refuse(name + ": " + why);
    // Only the bytes actually read, received of them, form the text.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), received);

    std::vector<RoiSetLine> lines;
    int badLine = 0;
    // Any bad line refuses the whole file before a single entry is written; badLine names it in
    // the reason.
    if (!DecodeRoiSet(text, ChannelsInUse(session_.State().Memory.MemorySize), lines, badLine, why))
        return Refuse(name + ": line " + std::to_string(badLine) + ": " + why + "; no ROI taken");

    RoiTable& rois = session_.Rois();
    // Only the entries named in the file change; the others keep what they held.
    for (const RoiSetLine& line : lines) {
        RoiEntry& roi = rois.Entries[static_cast<std::size_t>(line.Number)];
        roi.RoiLch = line.Low;
        roi.RoiHch = line.High;
        roi.Color = static_cast<std::int32_t>(line.Color);
        SetFieldText(roi.ElementName, line.Name);
        roi.Defined = 1;
        roi.On = line.On ? 1 : 0;
    }
    session_.NotifyRoisChanged();
    // The instrument keeps ROI # 1's window, as switching it on would tell it.
    if (rois.Entries[1].On == 1 && session_.State().Acq.DeviceOpened != 0) roi_.SendRoiWindow();
    roi_.ShowListedRoi();
    form_.SetText(ctl::Edit1, "ROIs loaded");
    plot_.RequestRedraw(true);
}

}  // namespace ztmca
