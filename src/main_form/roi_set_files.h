#pragma once
// "File -> Save ROIs..." and "Load ROIs...": the ROI table in a .roi text file and back.
#include "app/form.h"
#include "app/view_requests.h"
#include "roi/roi_part.h"
#include "session/session.h"

namespace ztmca {

class RoiSetFiles {
public:
    RoiSetFiles(Form& form, Session& session, RoiPart& roi, ViewRequests plot)
        : form_(form), session_(session), roi_(roi), plot_(std::move(plot)) {}

    void SaveRois1Click();
    // A file with one bad line changes nothing; the status bar names the line.
    void LoadRois1Click();

private:
    void Refuse(const std::string& why);

    Form& form_;
    Session& session_;
    RoiPart& roi_;
    ViewRequests plot_;
};

}  // namespace ztmca
