// The local zoom on the form: a right drag sets the range and sends nothing, the instrument's view
// does not replace it, and its end (a right double click, or the instrument's own expand) gives
// the instrument's view back. Also the numbers of the count axis.
#include <gtest/gtest.h>

#include "display/count_labels.h"
#include "form_fixture.h"
#include "link/status_read.h"

namespace ztmca::testing {
namespace {

using Zoom = FormFixture;

void RightDrag(MainForm& form, int fromX, int toX) {
    form.MouseDown("PaintBox1", MouseButton::Right, fromX, 100);
    form.MouseMove("PaintBox1", (fromX + toX) / 2, 100);
    form.MouseMove("PaintBox1", toX, 100);
    form.MouseUp("PaintBox1", MouseButton::Right, toX, 100);
}

TEST_F(Zoom, TheInstrumentsViewComesBackWhenTheZoomEnds) {
    OpenInstrument();
    t.status.SetI16(status::kDispStart, 256);
    t.status.SetI16(status::kDispEnd, 767);
    t.writes.clear();
    RightDrag(*form, 18 + 250, 18 + 50);  // channels 500 down to 100
    EXPECT_TRUE(t.writes.empty());
    EXPECT_TRUE(form->View.Zoomed());
    EXPECT_EQ(form->Display().DispStartCh, 100);
    EXPECT_EQ(form->Display().DispEndCh, 500);
    // A second drag zooms within the zoom (401 channels, one column each).
    RightDrag(*form, 18 + 100, 18 + 200);
    EXPECT_EQ(form->Display().DispStartCh, 200);
    EXPECT_EQ(form->Display().DispEndCh, 300);

    ReadStatusShown(form->InstrumentControl(), *form);
    form->Acquisition.ApplyStatusView();
    EXPECT_EQ(form->Display().DispStartCh, 200) << "the poll leaves the zoom";
    EXPECT_EQ(form->Display().CursorCh, t.status.I16(status::kCursor)) << "the cursor still follows the instrument";

    t.writes.clear();
    form->DoubleClick("PaintBox1", MouseButton::Right, 100, 100);
    EXPECT_FALSE(form->View.Zoomed());
    EXPECT_EQ(t.writes, std::vector<std::string>{"$R0;"}) << "the end reads the instrument's view, tells it nothing";
    EXPECT_EQ(form->Display().DispStartCh, 256);
    EXPECT_EQ(form->Display().DispEndCh, 767);
    EXPECT_EQ(Text("Label1"), "256ch");

    // "<exp>" halves the zoomed range with the instrument and ends the zoom.
    RightDrag(*form, 18 + 10, 18 + 100);
    t.status.SetI16(status::kDispStart, 300);
    t.status.SetI16(status::kDispEnd, 555);
    form->Click("Expand");
    EXPECT_FALSE(form->View.Zoomed());
    EXPECT_EQ(form->Display().DispStartCh, 300);
}

TEST_F(Zoom, AClickWithoutADragAndTheLeftButtonDoNotZoom) {
    RightDrag(*form, 18 + 100, 18 + 100);
    EXPECT_FALSE(form->View.Zoomed());
    form->MouseDown("PaintBox1", MouseButton::Left, 18 + 100, 100);
    form->MouseMove("PaintBox1", 18 + 300, 100);
    form->MouseUp("PaintBox1", MouseButton::Left, 18 + 300, 100);
    EXPECT_FALSE(form->View.Zoomed());
    EXPECT_EQ(form->Display().DispEndCh, 1023);
    EXPECT_EQ(form->Display().CursorCh, 200);
}

TEST(CountLabels, RoundValuesInTheFullScaleLabelsStyle) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},        {20, "20"},       {1500, "1500"},   {9900, "9900"},      {10000, "10K"},
        {15000, "15K"},  {12500, "12.5K"}, {12550, "12550"}, {25300, "25.3K"}, {500000, "500K"},    {1000000, "1M"},
        {1500000, "1.5M"}, {1500100, "1500.1K"}, {-2500, "-2500"}, {250000000, "250M"},
    };
    for (const auto& [count, text] : cases) {
        char buffer[32];
        EXPECT_EQ(CountLabel(buffer, count), text) << count;
    }
}

}  // namespace
}  // namespace ztmca::testing
