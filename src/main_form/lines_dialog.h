#pragma once
// "Lines...": the elements and nuclides whose lines are marked on the plot and offered as names
// for the found peaks. Names are picked from the two lists or typed; OK takes them only when
// every name is known.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/form.h"

namespace ztmca {

struct LinesDialogLinks {
    const std::vector<std::string>& Chosen;
    // Takes the names' lines; false with the unknown name.
    std::function<bool(const std::vector<std::string>&, std::string&)> Choose;
    std::function<void(std::string_view)> Status;
};

class LinesDialog : public Form {
public:
    LinesDialog(FormHost& host, LinesDialogLinks links);

    void LinesAddElementClick();
    void LinesAddNuclideClick();
    void LinesChosenChange();
    void LinesClearClick();
    void LinesOkClick();
    void LinesCancelClick();

private:
    void AddName(std::string_view list);

    LinesDialogLinks links_;
};

}  // namespace ztmca
