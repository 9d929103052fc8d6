// The main form as a whole: its control names against the design, and a paint that changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/main_controls.h"
#include "main_form/main_form.h"
#include "support/fake_host.h"
#include "support/recording_transport.h"

namespace ztmca {
namespace {

using testing::FakeHost;
using testing::RecordingTransport;

// Checks both ways: every ctl::kAll constant names a control of the form, and every control of the
// form has a constant.
TEST(MainFormDesign, ControlConstantsAreExactlyTheDesignsControls) {
    FakeHost host;
    RecordingTransport t;
    MainForm form(host, t);
    std::set<std::string> constants;
    for (const ControlId id : ctl::kAll) {
        EXPECT_TRUE(form.Has(id)) << id.Name;
        constants.emplace(id.Name);
    }
    for (const Control& c : form.Controls()) EXPECT_TRUE(constants.count(c.Name)) << c.Name;
}

// A snapshot of what a paint can change; == compares only the five listed DisplayState fields, not
// the whole struct.
struct Observed {
    std::vector<Colour> Pixels;
    std::vector<std::string> Texts;
    std::vector<float> Sums;
    DisplayState Display;
    float CountRate = 0.0f;

    bool operator==(const Observed& o) const {
        const DisplayState& a = Display;
        const DisplayState& b = o.Display;
        return Pixels == o.Pixels && Texts == o.Texts && Sums == o.Sums && CountRate == o.CountRate &&
               a.RedrawNeeded == b.RedrawNeeded && a.VfsIndex == b.VfsIndex && a.CursorCh == b.CursorCh &&
               a.DispStartCh == b.DispStartCh && a.DispEndCh == b.DispEndCh;
    }
};

// Pixels are collected row by row, so two snapshots compare pixel for pixel in the same order.
Observed Observe(const MainForm& form) {
    Observed o;
    const Bitmap& picture = form.Bitmaps().PaintBox;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) o.Pixels.push_back(picture.Pixel(x, y));
    for (const Control& c : form.Controls()) o.Texts.push_back(c.Text);
    for (const RoiEntry& roi : form.Rois().Entries) {
        o.Sums.push_back(roi.Gross);
        o.Sums.push_back(roi.Net);
    }
    o.Display.RedrawNeeded = form.Display().RedrawNeeded;
    o.Display.VfsIndex = form.Display().VfsIndex;
    o.Display.CursorCh = form.Display().CursorCh;
    o.Display.DispStartCh = form.Display().DispStartCh;
    o.Display.DispEndCh = form.Display().DispEndCh;
    o.CountRate = form.State().Memory.CountRate;
    return o;
}

// The first paint must consume RedrawNeeded and the count rate and fill the ROI sums; the second
// must then change nothing at all.
TEST(MainFormPaint, PaintingTwiceChangesNoStateAndGivesTheSamePicture) {
    FakeHost host;
    RecordingTransport t;
    auto form = std::make_unique<MainForm>(host, t);
    // 5000 counts at channel 300 lie inside the ROI 290 to 310, so its gross sum after painting is
    // positive.
    form->State().Memory.MainCounts[300] = 5000;
    form->EnterText("EditROILow", "290");
    form->EnterText("EditROIHigh", "310");
    form->EnterText("Element", "Cs-137");
    form->Click("ROIOnCheck");
    // What the frame works out: an index outside the table, an idle count rate, a full redraw.
    form->Display().VfsIndex = 40;
    form->State().Memory.CountRate = 1234.0f;
    form->Display().RedrawNeeded = 1;

    form->Paint("PaintBox1");
    const Observed first = Observe(*form);
    EXPECT_EQ(form->Display().RedrawNeeded, 0);
    EXPECT_EQ(form->State().Memory.CountRate, 0.0f);
    EXPECT_GT(form->Rois().Entries[0].Gross, 0.0f);

    form->Paint("PaintBox1");
    // EXPECT_TRUE rather than EXPECT_EQ, as Observed has no printer for gtest.
    EXPECT_TRUE(Observe(*form) == first);
}

}  // namespace
}  // namespace ztmca

namespace ztmca {
namespace {

// Two forms share a host but each has its own recording transport, so the bytes written by the
// menu and by the button can be compared.
TEST(MainFormMenu, ConnectOpenMcaRunsTheOpenProcedureAsTheButtonDoes) {
    FakeHost host;
    testing::RecordingTransport viaMenu, viaButton;
    MainForm menuForm(host, viaMenu), buttonForm(host, viaButton);
    menuForm.Click("Open1");
    buttonForm.Click("McaOpen");
    EXPECT_EQ(menuForm.State().Acq.DeviceOpened, 1);
    EXPECT_EQ(menuForm[ctl::Edit1].Text, buttonForm[ctl::Edit1].Text);
    EXPECT_EQ(viaMenu.writes, viaButton.writes);
}

}  // namespace
}  // namespace ztmca
