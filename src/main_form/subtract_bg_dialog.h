#pragma once
// SubtractBgDialog: a background (a work memory or a spectrum file) scaled by the ratio of live or
// real times and subtracted from the spectrum on display into a work memory.
#include <functional>
#include <string>

#include "app/form.h"

namespace ztmca {

enum class BgSourceChoice { Wk1, Wk2, Wk3, File };
enum class TimeBasis { Live, Real };

struct SubtractRequest {
    BgSourceChoice Source = BgSourceChoice::Wk1;
    TimeBasis Scale = TimeBasis::Live;
    int Target = 1;  // WK1..WK3
};

class SubtractBgDialog : public Form {
public:
    // Apply returns why nothing was done, or empty when the result is in its work memory.
    SubtractBgDialog(FormHost& host, std::function<std::string(const SubtractRequest&)> apply);

    void BgApplyClick();
    void BgCancelClick();
    // Before each showing: a new run, without the last refusal.
    void Open();

private:
    std::function<std::string(const SubtractRequest&)> apply_;
};

}  // namespace ztmca
