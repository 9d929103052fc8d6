#pragma once
// TEditStd: the standards editor. It keeps no data of its own: rows show the table's slots, and
// a wt% box writes its slot's chemical wt% and CF at once. Created afresh for each opening.
#include <array>
#include <cstdint>
#include <string>

#include "app/form.h"
#include "quant/std_data_module.h"

namespace ztmca {

// What the editor's result export says about the measured spectrum.
struct MeasuredSpectrumFacts {
    const std::string& Name;
    const std::int32_t& LiveTime;  // tenths of a second
};

class EditStdForm : public Form {
public:
    EditStdForm(FormHost& host, StdDataModule& dm, MeasuredSpectrumFacts spectrum);

    void FormCreate();
    void WtperONClick();
    // Std1WtperChange .. Std16WtperChange: row 1..16 works on slot row - 1.
    void StdWtperChange(int row);
    // The box lost the focus or took Enter: a division by zero met while typing is reported now,
    // once, rather than on every keystroke.
    void StdWtperExit(int row);
    void SaveRefClick();
    void ExportResClick();
    void EditOkClick();
    void EditCancelClick();

private:
    void BuildDesign();
    void ReportDivision(int row);

    StdDataModule& dm_;
    MeasuredSpectrumFacts spectrum_;
    std::array<bool, kStdSlots> divisionPending_{};
};

}  // namespace ztmca
