#pragma once
// "Search settings...": the peak search's threshold, minimum width and expected FWHM. OK takes
// the three only when all are good; a bad one is named and nothing changes.
#include <functional>
#include <string_view>

#include "app/form.h"
#include "peaks/peak_search.h"

namespace ztmca {

class SearchSettingsDialog : public Form {
public:
    // OK hands the checked settings to take.
    SearchSettingsDialog(FormHost& host, const SearchSettings& current,
                         std::function<void(const SearchSettings&)> take, std::function<void(std::string_view)> status);

    void SearchOkClick();
    void SearchCancelClick();

private:
    void Refuse(std::string_view field, SearchOutcome outcome);

    SearchSettings current_;
    std::function<void(const SearchSettings&)> take_;
    std::function<void(std::string_view)> status_;
};

}  // namespace ztmca
