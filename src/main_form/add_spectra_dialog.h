#pragma once
// AddSpectraDialog: two memories of the same size added channel by channel into a work memory,
// their times added.
#include <functional>
#include <string>

#include "app/form.h"

namespace ztmca {

struct AddRequest {
    int SourceA = 0;  // 0: the spectrum on display, 1..3: WK1..WK3
    int SourceB = 1;
    int Target = 1;  // WK1..WK3
};

class AddSpectraDialog : public Form {
public:
    // Apply returns why nothing was done, or empty when the sum is in its work memory.
    AddSpectraDialog(FormHost& host, std::function<std::string(const AddRequest&)> apply);

    void AddApplyClick();
    void AddCancelClick();
    void Open();

private:
    std::function<std::string(const AddRequest&)> apply_;
};

}  // namespace ztmca
