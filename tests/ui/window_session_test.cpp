// The remembered session on screen: a restart opens the window as it was left, and "New session"
// looks as a first start does.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "screenshot.h"
#include "ui/tform1.h"
#include "window_fixture.h"

namespace ztmca {
namespace {

using testing::Shot;
using testing::WindowFixture;

MainForm& Model(WindowFixture& w) { return static_cast<TForm1*>(w.window.get())->Model(); }

// Events until the window's queued layout and resize steps have run.
void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A session an operator leaves: linear scale, light scheme, energy axis, an ROI, a calibration,
// the large layout.
void Change(WindowFixture& w) {
    w.Press("VfcDn");
    w.Press("Button2");
    w.Find<QAction>("EnergyAxis1")->trigger();
    MainForm& form = Model(w);
    form.SelectItem("ROINoSelect", 2);
    form.SelectItem("ROIColor", 4);
    form.EnterText("EditROILow", "300");
    form.EnterText("EditROIHigh", "420");
    form.Click("ROIOnCheck");
    EnergyCalibration calibration;
    SetFittedCalibration(calibration, {2.0, 0.5, 0.0}, 1024, "keV");
    form.ApplyCalibration(calibration);
    w.window->setWindowState(Qt::WindowMaximized);
    Settle();
}

TEST(WindowSession, ARestartOpensTheSessionAsItWasLeft) {
    QImage left;
    {
        WindowFixture w;
        Change(w);
        left = Shot(w.window.get());
        testing::SaveShot(w.window.get(), QStringLiteral("session-left"));
    }
    WindowFixture restarted(true);
    Settle();
    EXPECT_TRUE(restarted.window->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(restarted.Find<QAction>("EnergyAxis1")->isChecked());
    testing::SaveShot(restarted.window.get(), QStringLiteral("session-restored"));
    EXPECT_TRUE(Shot(restarted.window.get()) == left) << "set-up, view, ROIs and calibration as left";
}

TEST(WindowSession, NewSessionLooksAsAFirstStart) {
    const WindowFixture first;
    Settle();
    const QImage start = Shot(first.window.get());

    WindowFixture w;
    Change(w);
    w.Find<QAction>("NewSession1")->trigger();
    Settle();
    EXPECT_FALSE(w.window->windowState() & Qt::WindowMaximized);
    testing::SaveShot(w.window.get(), QStringLiteral("session-new"));
    EXPECT_TRUE(Shot(w.window.get()) == start) << "pixel for pixel the window of a first start";
}

}  // namespace
}  // namespace ztmca
