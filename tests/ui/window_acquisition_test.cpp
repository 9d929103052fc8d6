// The operator's road through the window, widget by widget, with the instrument's traffic.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTimer>

#include "screenshot.h"
#include "ui/tform1.h"
#include "window_fixture.h"

namespace ztmca {
namespace {

using testing::CommandsOnly;
using testing::WindowFixture;

// Each press is checked against the commands it alone wrote, with the status and block reads
// filtered out.
TEST(WindowAcquisition, OpenStartStopAndClearSendExactlyTheirCommands) {
    WindowFixture w;
    w.Press("McaOpen");
    // Edit2 shows the handle of the first serial, 1, and Edit3 shows the identity the transport
    // answers to "$?;".
    EXPECT_EQ(w.TextOf("Edit2"), QStringLiteral("1"));
    EXPECT_EQ(w.TextOf("Edit3"), QStringLiteral("ZT-740"));
    EXPECT_TRUE(w.Find<QLineEdit>("Edit3")->isVisible());
    EXPECT_TRUE(w.Find<QPushButton>("McaStart")->isEnabled());
    EXPECT_EQ(CommandsOnly(w.transport->writes), (std::vector<std::string>{"$?;"}));

    // Cleared before each press, so each expectation covers that press only.
    w.transport->writes.clear();
    w.Press("McaStart");
    // Start selects with "$D0;" before "$G;" and turns the poll timer on; stop below turns it off.
    EXPECT_EQ(CommandsOnly(w.transport->writes), (std::vector<std::string>{"$D0;", "$G;"}));
    EXPECT_TRUE(w.Find<QTimer>("Timer1")->isActive());

    w.transport->writes.clear();
    w.Press("McaStop");
    EXPECT_EQ(CommandsOnly(w.transport->writes), (std::vector<std::string>{"$D0;", "$S;"}));
    EXPECT_FALSE(w.Find<QTimer>("Timer1")->isActive());

    w.transport->writes.clear();
    w.Press("McaClear");
    EXPECT_EQ(CommandsOnly(w.transport->writes), (std::vector<std::string>{"$D0;", "$C;"}));
}

// The status is set before Start, so the first tick sees 512 channels: 512 / 128 gives four
// blocks, "$R1;" to "$R4;", after the status read.
TEST(WindowAcquisition, PollTickReadsStatusAndEveryBlock) {
    WindowFixture w;
    w.Press("McaOpen");
    w.transport->status.SetI16(status::kRunning, 1);
    w.transport->status.SetI16(status::kMemorySize, 512);
    w.transport->status.SetI16(status::kDispEnd, 511);
    w.transport->status.SetI16(status::kLogScale, 1);
    w.transport->status.SetI32(status::kRealTime, 10009);
    w.Press("McaStart");
    w.transport->writes.clear();
    auto* timer = w.Find<QTimer>("Timer1");
    QSignalSpy spy(timer, &QTimer::timeout);
    // Waits up to one second for a tick; the event pass after it lets the tick's updates reach the
    // widgets.
    ASSERT_TRUE(spy.wait(1000));
    QApplication::processEvents();
    ASSERT_GE(w.transport->writes.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(w.transport->writes.begin(), w.transport->writes.begin() + 5),
              (std::vector<std::string>{"$R0;", "$R1;", "$R2;", "$R3;", "$R4;"}));
    EXPECT_EQ(w.TextOf("Edit9"), QStringLiteral("512"));
    // The label shows the display end from the status, 511.
    EXPECT_EQ(w.Find<QLabel>("Label2")->text(), QStringLiteral("511ch"));
}

// The tick draws its frame; the window's repaint after it shows that frame without drawing it
// again, and a repaint from the window system while nothing happens draws nothing either.
TEST(WindowAcquisition, EachPollTickPaintsOnce) {
    WindowFixture w;
    // The model behind the window is reached to count the frames it has drawn.
    MainForm& form = static_cast<TForm1*>(w.window.get())->Model();
    auto* paintBox = w.Find<QWidget>("PaintBox1");
    w.Press("McaOpen");
    w.transport->status.SetI16(status::kRunning, 1);
    w.transport->status.SetI16(status::kMemorySize, 1024);
    w.Press("McaStart");
    QApplication::processEvents();
    // Counting starts after Start's own events have settled, so only ticks add frames.
    const std::uint64_t before = form.View.FramesDrawn();
    QSignalSpy ticks(w.Find<QTimer>("Timer1"), &QTimer::timeout);
    while (ticks.count() < 3) ASSERT_TRUE(ticks.wait(1000));
    // Stopping the timer keeps a late tick out of the count before the repaint.
    w.Find<QTimer>("Timer1")->stop();
    QApplication::processEvents();
    // A forced repaint must not add a frame: the drawn count has to equal the number of ticks
    // exactly.
    paintBox->repaint();
    EXPECT_EQ(form.View.FramesDrawn() - before, static_cast<std::uint64_t>(ticks.count()));
    // What the window shows is the frame the last tick drew.
    const Bitmap& canvas = *form.Canvas("PaintBox1");
    // Wraps the canvas's bytes as 4-byte RGBX pixels, one row being four times the width, to
    // compare them with what the widget shows.
    const QImage canvasImage(reinterpret_cast<const uchar*>(canvas.Data()), canvas.Width(), canvas.Height(),
                             canvas.Width() * 4, QImage::Format_RGBX8888);
    EXPECT_EQ(paintBox->grab().toImage().convertToFormat(QImage::Format_RGB32),
              canvasImage.convertToFormat(QImage::Format_RGB32));
}

TEST(WindowAcquisition, PollIntervalRestartsWhenATickEnds) {
    WindowFixture w;
    w.Press("McaOpen");
    w.transport->status.SetI16(status::kRunning, 1);
    // Each status read now takes 250 ms, longer than the poll interval.
    w.transport->statusTakes = std::chrono::milliseconds(250);  // a tick longer than the interval
    w.Press("McaStart");
    auto* timer = w.Find<QTimer>("Timer1");
    QSignalSpy spy(timer, &QTimer::timeout);
    ASSERT_TRUE(spy.wait(2000));
    // The tick has run: the next one is a whole interval away, not due at once.
    EXPECT_TRUE(timer->isActive());
    // More than half an interval left shows the timer was restarted when the tick finished, not
    // from when it fired.
    EXPECT_GT(timer->remainingTime(), timer->interval() / 2);
    // Set back to zero so later reads are not slowed.
    w.transport->statusTakes = std::chrono::milliseconds(0);
}

TEST(WindowAcquisition, PhaSetUpDialogSendsTheSetUp) {
    WindowFixture w;
    w.Press("McaOpen");
    w.transport->writes.clear();
    // The handler is queued before the press because the dialog is modal and the press returns
    // only once it has closed.
    testing::AnswerNextDialog([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("VOZE1 SetUp"));
        testing::SaveShot(dialog, QStringLiteral("pha_setup"));
        auto* preset = dialog->findChild<QLineEdit*>(QStringLiteral("PresetRT"));
        ASSERT_NE(preset, nullptr);
        preset->selectAll();
        QTest::keyClicks(preset, QStringLiteral("10.0"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
    });
    w.Press("Button10");
    // 10.0 seconds is sent as "$P100;", ten units per second, between "$M8;" and "$D0;", and
    // Edit12 shows the same 100.
    EXPECT_EQ(CommandsOnly(w.transport->writes), (std::vector<std::string>{"$M8;", "$P100;", "$D0;"}));
    EXPECT_EQ(w.TextOf("Edit12"), QStringLiteral("100"));
}

TEST(WindowAcquisition, TheMcsPageIsReachableAndItsSetUpSendsTheSweepAndDwell) {
    WindowFixture w;
    w.Press("McaOpen");
    auto* pages = w.Find<QTabWidget>("AXFM");
    // A real click on the first tab, to show that the MCS page can be reached by mouse.
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(0).center());
    ASSERT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(w.Find<QPushButton>("SxfmStart")->isVisible());
    w.transport->writes.clear();
    testing::AnswerNextDialog([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("MCS SetUp"));
        testing::SaveShot(dialog, QStringLiteral("mcs_setup"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
    });
    w.Press("Button7");
    // OK with the dialog's defaults sends this exact sequence, ending with the MCS selection
    // "$D6;".
    EXPECT_EQ(CommandsOnly(w.transport->writes),
              (std::vector<std::string>{"$M8;", "$N100000000;", "$d0;", "$N10;", "$d1;", "$N2;", "$d2;", "$D6;"}));
    w.transport->writes.clear();
    w.Press("SxfmStart");
    // MCS start selects with "$D6;" where PHA start uses "$D0;", and Edit8 names the mode.
    EXPECT_EQ(CommandsOnly(w.transport->writes), (std::vector<std::string>{"$D6;", "$G;"}));
    EXPECT_EQ(w.TextOf("Edit8"), QStringLiteral("MCS"));
}

TEST(WindowAcquisition, SetUpDialogsEndByTheirKeysAndShowNoTitleBarButtons) {
    WindowFixture w;
    w.Press("McaOpen");
    w.transport->writes.clear();
    // Esc cancels the PHA set-up: nothing goes to the instrument.
    testing::AnswerNextDialog([&](QWidget* dialog) {
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("PresetRT")), Qt::Key_Escape);
    });
    w.Press("Button10");
    // A cancelled dialog sends nothing, not even the mode command.
    EXPECT_TRUE(w.transport->writes.empty());

    // Enter in the MCS set-up presses its default button, OK.
    testing::AnswerNextDialog([&](QWidget* dialog) {
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
        auto* sweeps = dialog->findChild<QLineEdit*>(QStringLiteral("Nsweep"));
        sweeps->selectAll();
        QTest::keyClicks(sweeps, QStringLiteral("500"));
        QTest::keyClick(sweeps, Qt::Key_Return);
        // Closes the dialog if Enter left it open, so the test fails on the check below instead of
        // hanging on a modal window.
        if (QApplication::activeModalWidget() == dialog) dialog->close();  // Enter did nothing
    });
    w.Press("Button7");
    const auto sent = CommandsOnly(w.transport->writes);
    ASSERT_GE(sent.size(), 2u);
    // The second command carries the sweep count, after "$M8;" as in the default sequence.
    EXPECT_EQ(sent[1], "$N500;");
}

TEST(WindowLayout, MaximizeShowsTheLargePlotAndRestoreTheNormalOne) {
    WindowFixture w;
    EXPECT_EQ(w.TextOf("Edit1"), QStringLiteral("Normal"));
    w.window->setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    auto* plot = w.Find<QWidget>("PaintBox1");
    EXPECT_EQ(w.TextOf("Edit1"), QStringLiteral("Maximized"));
    // The maximized layout has a 1050 by 620 plot with Label1 at 685; the normal one has 530 by
    // 320 with Label1 at 385.
    EXPECT_EQ(plot->size(), QSize(1050, 620));
    EXPECT_EQ(w.Find<QLabel>("Label1")->y(), 685);
    testing::SaveShot(w.window.get(), QStringLiteral("maximized"));
    w.window->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_EQ(w.TextOf("Edit1"), QStringLiteral("Normal"));
    EXPECT_EQ(plot->size(), QSize(530, 320));
    EXPECT_EQ(w.Find<QLabel>("Label1")->y(), 385);
    // The normal window cannot be given another size.
    const QSize normal = w.window->size();
    // A resize of the normal window is undone, and the status stays Normal.
    w.window->resize(normal + QSize(200, 100));
    QApplication::processEvents();
    EXPECT_EQ(w.window->size(), normal);
    EXPECT_EQ(w.TextOf("Edit1"), QStringLiteral("Normal"));
}

TEST(WindowLayout, ComingBackFromMinimizedShowsTheLayoutOfTheStateItReturnsTo) {
    WindowFixture w;
    auto* plot = w.Find<QWidget>("PaintBox1");
    // Each state change is followed by an event pass, so the layout has been applied before it is
    // checked.
    const auto goTo = [&](Qt::WindowStates state) {
        w.window->setWindowState(state);
        QApplication::processEvents();
    };
    const auto expectLayout = [&](const char* status, QSize size, const char* step) {
        EXPECT_EQ(w.TextOf("Edit1"), QString::fromLatin1(status)) << step;
        EXPECT_EQ(plot->size(), size) << step;
    };
    goTo(Qt::WindowMinimized);
    goTo(Qt::WindowNoState);
    expectLayout("Normal", QSize(530, 320), "normal, minimized, normal");
    goTo(Qt::WindowMaximized);
    goTo(Qt::WindowMinimized);
    goTo(Qt::WindowMaximized);
    expectLayout("Maximized", QSize(1050, 620), "maximized, minimized, maximized");
    // Edit1 moves with the layout: x 1058 when maximized and 536 in the normal window.
    EXPECT_EQ(w.Find<QWidget>("Edit1")->x(), 1058);
    goTo(Qt::WindowMinimized);
    goTo(Qt::WindowNoState);
    expectLayout("Normal", QSize(530, 320), "maximized, minimized, normal");
    EXPECT_EQ(w.Find<QWidget>("Edit1")->x(), 536);
}

}  // namespace
}  // namespace ztmca
