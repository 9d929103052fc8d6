#pragma once
// Quantification as the main window offers it: standards made from ROIs, the table loaded and
// its windows turned into ROIs, the fit of the displayed spectrum and the standards editor.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/form_host.h"
#include "quant/mlsq_fit.h"
#include "quant/std_data_module.h"
#include "app/roi_table.h"

namespace ztmca {

// The displayed spectrum as the quantification reads it.
struct QuantSpectrum {
    const ChannelArray& MainCounts;
    const std::int32_t& MemorySize;
    const std::string& CurrentName;
    const std::int32_t& LiveTime;
};

// What the quantification changes in the main window.
struct QuantWindow {
    std::function<void(std::string_view)> SetStatus;          // Edit1
    std::function<void(std::string_view)> SetAddStdCaption;  // names the ROI a standard comes from
    std::function<void()> Redraw;
    std::function<void(std::string_view)> SayWhy;  // the status bar: why a file or the fit was refused
};

class QuantPart {
public:
    QuantPart(FormHost& host, QuantSpectrum spectrum, RoiTable& rois, QuantWindow window);

    StdDataModule& Dm() { return dm_; }
    FitWorkspace& Fit() { return *fit_; }
    // Whether a standards table was loaded.
    bool StdLoaded() const { return stdLoaded_; }

    void AddStdClick();
    // The number of standards loaded; 0 when none, or when the table file was refused.
    int LoadStdClick();
    void MLSQfitClick();
    void EditStdClick();
    // Shows which ROI "Add Standard" takes: call when the selected ROI may have changed.
    void ShowSelectedRoi();

private:
    FormHost& host_;
    QuantSpectrum spectrum_;
    RoiTable& rois_;
    QuantWindow window_;
    StdDataModule dm_;
    std::unique_ptr<FitWorkspace> fit_;
    bool stdLoaded_ = false;
};

// "Add Standard from ROI # 0" .. "Add Standard from ROI #15".
std::string AddStdCaption(int roi);

constexpr char kStdNotSaved[] = "Error ! Std Spec. not saved";
constexpr char kStdNameTooLong[] = "Error ! Std FileName > 31";
constexpr char kStdTableReadError[] = "File Read Error !";
constexpr char kNoFit[] = "Error ! MLSQ Fit";

}  // namespace ztmca
