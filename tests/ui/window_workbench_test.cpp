// The operator's workbench on the real widgets: ROIs by Shift + drag and picked by Ctrl + click,
// the zoom by a right drag, ROI sets and pictures in files, the plot on the clipboard, the
// spectrum arithmetic dialogs, the numbered count axis and the normalised overlay.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "screenshot.h"
#include "ui/tform1.h"
#include "window_fixture.h"

namespace ztmca {
namespace {

using testing::AnswerNextDialog;
using testing::WindowFixture;

MainForm& Model(WindowFixture& w) { return static_cast<TForm1*>(w.window.get())->Model(); }
QWidget* Plot(WindowFixture& w) { return w.Find<QWidget>("PaintBox1"); }

void OpenInstrument(WindowFixture& w) {
    Model(w).State.Acq.DeviceOpened = 1;
    Model(w).Link.HandleSlots[0] = 1;
    w.transport->writes.clear();
}

// Presses at `from`, moves to `to` with the button held, and releases there. `during` runs while
// the button is still down.
void Drag(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint from, QPoint to,
          const std::function<void()>& during = {}) {
    QTest::mousePress(widget, button, keys, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(widget->mapToGlobal(to)), Qt::NoButton, button, keys);
    QApplication::sendEvent(widget, &move);
    QApplication::processEvents();
    if (during) during();
    QTest::mouseRelease(widget, button, keys, to);
    QApplication::processEvents();
}

// Plot x of a channel on the full 1024-channel view of the normal layout (two channels a column).
QPoint AtChannel(int channel) { return {18 + channel / 2, 150}; }

TEST(WindowWorkbench, ShiftDragSetsTheSelectedRoiOnReleaseAsTypingAndSwitchingOnWould) {
    // ROI # 1 is the instrument's own: typing its channels and switching it on sends its window.
    WindowFixture typed;
    OpenInstrument(typed);
    MainForm& t = Model(typed);
    t.SelectItem("ROINoSelect", 1);
    t.SelectItem("ROIColor", 3);
    t.EnterText("EditROILow", "100");
    t.EnterText("EditROIHigh", "200");
    t.Click("ROIOnCheck");
    const std::vector<std::string> typedCommands = typed.transport->writes;
    ASSERT_EQ(typedCommands, std::vector<std::string>{"$@R1,0100,0200;"});

    WindowFixture w;
    OpenInstrument(w);
    MainForm& form = Model(w);
    form.SelectItem("ROINoSelect", 1);
    form.SelectItem("ROIColor", 3);
    const std::int32_t cursor = form.Display.CursorCh;
    // Dragged from right to left: the window is the channels between.
    Drag(Plot(w), Qt::LeftButton, Qt::ShiftModifier, AtChannel(200), AtChannel(100), [&] {
        EXPECT_TRUE(w.transport->writes.empty()) << "nothing is sent during the drag";
        EXPECT_EQ(form.Rois.Entries[1].On, 0);
        EXPECT_EQ(w.Find<QLabel>("Label3")->text(), QStringLiteral("100")) << "the read-outs follow the pointer";
    });
    EXPECT_EQ(w.transport->writes, typedCommands) << "checked, switched on and sent once";
    const RoiEntry& dragged = form.Rois.Entries[1];
    const RoiEntry& expected = t.Rois.Entries[1];
    EXPECT_EQ(dragged.RoiLch, expected.RoiLch);
    EXPECT_EQ(dragged.RoiHch, expected.RoiHch);
    EXPECT_EQ(dragged.Color, expected.Color);
    EXPECT_EQ(dragged.On, 1);
    EXPECT_TRUE(w.Find<QCheckBox>("ROIOnCheck")->isChecked());
    EXPECT_EQ(form.Display.CursorCh, cursor) << "a Shift drag leaves the cursor";
    EXPECT_EQ(w.Find<QLabel>("Label3")->text(), QString::number(cursor));

    // Dragged again with "ON" already checked: still one command, the new window.
    w.transport->writes.clear();
    Drag(Plot(w), Qt::LeftButton, Qt::ShiftModifier, AtChannel(300), AtChannel(340));
    EXPECT_EQ(w.transport->writes, std::vector<std::string>{"$@R1,0300,0340;"});
    EXPECT_EQ(form.Rois.Entries[1].RoiLch, 300);
}

TEST(WindowWorkbench, ShiftDragWithoutASelectedRoiIsRefusedAsSwitchingOnIs) {
    WindowFixture w;
    MainForm& form = Model(w);
    form.SelectItem("ROINoSelect", 16);  // the empty entry: no ROI selected
    Drag(Plot(w), Qt::LeftButton, Qt::ShiftModifier, AtChannel(100), AtChannel(200));
    EXPECT_EQ(w.TextOf("Edit1"), QStringLiteral("Error ! ROI # Unknown"));
    for (const RoiEntry& roi : form.Rois.Entries) EXPECT_EQ(roi.On, 0);
}

TEST(WindowWorkbench, CtrlClickOnAShadedRoiSelectsItElsewhereItIsAClick) {
    WindowFixture w;
    MainForm& form = Model(w);
    form.SelectItem("ROINoSelect", 3);
    form.EnterText("EditROILow", "300");
    form.EnterText("EditROIHigh", "340");
    form.EnterText("Element", "Fe");
    form.Click("ROIOnCheck");
    form.SelectItem("ROINoSelect", 0);
    QApplication::processEvents();
    const std::int32_t cursor = form.Display.CursorCh;
    QTest::mouseClick(Plot(w), Qt::LeftButton, Qt::ControlModifier, AtChannel(320));
    EXPECT_EQ(w.Find<QComboBox>("ROINoSelect")->currentIndex(), 3);
    EXPECT_EQ(w.TextOf("EditROILow"), QStringLiteral("300"));
    EXPECT_EQ(w.TextOf("Element"), QStringLiteral("Fe"));
    EXPECT_EQ(form.Display.CursorCh, cursor) << "picking an ROI leaves the cursor";
    QTest::mouseClick(Plot(w), Qt::LeftButton, Qt::ControlModifier, AtChannel(600));
    EXPECT_EQ(form.Display.CursorCh, 600);
    EXPECT_EQ(w.Find<QComboBox>("ROINoSelect")->currentIndex(), 3);
}

}  // namespace
}  // namespace ztmca
