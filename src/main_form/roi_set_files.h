#pragma once
// "File -> Save ROIs..." and "Load ROIs...": the ROI table in a .roi text file and back.
#include <functional>

#include "app/form.h"
#include "app/view_requests.h"
#include "session/session.h"

namespace ztmca {

// What a loaded set asks of the ROI page.
struct RoiSetLinks {
    // ROI # 1's window to the instrument.
    std::function<void()> SendRoiWindow;
    // The ROI listed on the page into its boxes.
    std::function<void()> ShowListedRoi;
};

class RoiSetFiles {
public:
    RoiSetFiles(Form& form, Session& session, RoiSetLinks roi, ViewRequests plot)
        : form_(form), session_(session), roi_(std::move(roi)), plot_(std::move(plot)) {}

    void SaveRois1Click();
    // A file with one bad line changes nothing; the status bar names the line.
    void LoadRois1Click();

private:
    void Refuse(const std::string& why);

    Form& form_;
    Session& session_;
    RoiSetLinks roi_;
    ViewRequests plot_;
};

}  // namespace ztmca
