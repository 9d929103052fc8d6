// Every control of the main window and of the dialogs has its tooltip.
#include <gtest/gtest.h>

#include "app/about_form.h"
#include "main_form/tool_tips.h"
#include "quant/edit_std_form.h"
#include "setup/mcs_setup_form.h"
#include "setup/pha_setup_form.h"
#include "support/main_form_fixture.h"

namespace ztmca {
namespace {

using testing::MainFormTest;

std::vector<std::string> Untipped(const Form& form) {
    std::vector<std::string> out;
    for (const Control& c : form.Controls()) {
        if (c.Kind == ControlKind::Separator || c.Kind == ControlKind::Timer) continue;
        if (ToolTipFor(form.ClassName(), c.Name).empty()) out.push_back(form.ClassName() + "." + c.Name);
    }
    return out;
}

TEST_F(MainFormTest, EveryControlOfEveryWindowHasATooltip) {
    PhaSetup pha;
    McsSetup mcs;
    StdDataModule dm;
    const std::string name = "MCA";
    const std::int32_t live = 0;
    const PhaSetupForm phaForm(host, pha);
    const McsSetupForm mcsForm(host, mcs);
    const EditStdForm editStd(host, dm, MeasuredSpectrumFacts{name, live});
    const AboutForm about(host);
    for (const Form* f : std::initializer_list<const Form*>{form.get(), &phaForm, &mcsForm, &editStd, &about})
        EXPECT_EQ(Untipped(*f), std::vector<std::string>{});
    EXPECT_EQ(ToolTipFor("TForm1", "Edit12"), "PT: preset time in units of 0.1 s (preset counts for MCS)");
    EXPECT_EQ(ToolTipFor("TEditStd", "Std12Kratio"), "K-ratio of this standard");
    // A control of another window does not borrow a tip of the same name.
    EXPECT_TRUE(ToolTipFor("TMcaAbout", "Edit12").empty());
}

}  // namespace
}  // namespace ztmca
