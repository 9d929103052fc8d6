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
#include <QPushButton>
#include <QTemporaryDir>

#include "link/protocol.h"
#include "screenshot.h"
#include "ui/tform1.h"
#include "window_fixture.h"

namespace ztmca {
namespace {

using testing::AnswerNextDialog;
using testing::WindowFixture;

// The window in the fixture is a TForm1, and its model is the MainForm that every test reads and
// drives.
MainForm& Model(WindowFixture& w) { return static_cast<TForm1*>(w.window.get())->Model(); }
QWidget* Plot(WindowFixture& w) { return w.Find<QWidget>("PaintBox1"); }

// Marks the instrument as open with a live handle in slot 0, so ROI and view changes go to the
// transport. The log is cleared so a test sees only the writes its own steps cause.
void OpenInstrument(WindowFixture& w) {
    Model(w).State().Acq.DeviceOpened = 1;
    Model(w).Link().HandleSlots[0] = 1;
    w.transport->writes.clear();
}

// Presses at `from`, moves to `to` with the button held, and releases there. `during` runs while
// the button is still down.
void Drag(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint from, QPoint to,
          const std::function<void()>& during = {}) {
    // The move event is built by hand so that it carries the held button and the modifiers, which
    // the plot needs to treat it as a drag rather than a hover.
    QTest::mousePress(widget, button, keys, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(widget->mapToGlobal(to)), Qt::NoButton, button, keys);
    QApplication::sendEvent(widget, &move);
    QApplication::processEvents();
    // Runs between move and release, so checks here see the state in mid-drag, before the release
    // commits anything.
    if (during) during();
    QTest::mouseRelease(widget, button, keys, to);
    QApplication::processEvents();
}

// Plot x of a channel on the full 1024-channel view of the normal layout (two channels a column).
QPoint AtChannel(int channel) { return {18 + channel / 2, 150}; }

// The reference run types the window and clicks "ON" on one fixture. The drag on a second fixture
// must then produce the identical command list and ROI entry.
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
    // Typing alone sends nothing; only switching on sends, and exactly once.
    ASSERT_EQ(typedCommands, std::vector<std::string>{"$@R1,0100,0200;"});

    WindowFixture w;
    OpenInstrument(w);
    MainForm& form = Model(w);
    form.SelectItem("ROINoSelect", 1);
    form.SelectItem("ROIColor", 3);
    const std::int32_t cursor = form.Display().CursorCh;
    // Dragged from right to left: the window is the channels between.
    Drag(Plot(w), Qt::LeftButton, Qt::ShiftModifier, AtChannel(200), AtChannel(100), [&] {
        EXPECT_TRUE(w.transport->writes.empty()) << "nothing is sent during the drag";
        EXPECT_EQ(form.Rois().Entries[1].On, 0);
        EXPECT_EQ(w.Find<QLabel>("Label3")->text(), QStringLiteral("100")) << "the read-outs follow the pointer";
    });
    EXPECT_EQ(w.transport->writes, typedCommands) << "checked, switched on and sent once";
    const RoiEntry& dragged = form.Rois().Entries[1];
    const RoiEntry& expected = t.Rois().Entries[1];
    EXPECT_EQ(dragged.RoiLch, expected.RoiLch);
    EXPECT_EQ(dragged.RoiHch, expected.RoiHch);
    EXPECT_EQ(dragged.Color, expected.Color);
    EXPECT_EQ(dragged.On, 1);
    EXPECT_TRUE(w.Find<QCheckBox>("ROIOnCheck")->isChecked());
    // Label3 shows the pointer channel during the drag and returns to the unchanged cursor channel
    // afterwards.
    EXPECT_EQ(form.Display().CursorCh, cursor) << "a Shift drag leaves the cursor";
    EXPECT_EQ(w.Find<QLabel>("Label3")->text(), QString::number(cursor));

    // Dragged again with "ON" already checked: still one command, the new window.
    w.transport->writes.clear();
    // With "ON" already checked the new drag replaces the window. It sends one command for 300 to
    // 340 and does not toggle the ROI off.
    Drag(Plot(w), Qt::LeftButton, Qt::ShiftModifier, AtChannel(300), AtChannel(340));
    EXPECT_EQ(w.transport->writes, std::vector<std::string>{"$@R1,0300,0340;"});
    EXPECT_EQ(form.Rois().Entries[1].RoiLch, 300);
}

TEST(WindowWorkbench, ShiftDragWithoutASelectedRoiIsRefusedAsSwitchingOnIs) {
    WindowFixture w;
    MainForm& form = Model(w);
    // Index 16 is the empty combo entry. The drag must fail with the same message as switching on
    // with no ROI, and leave every entry off.
    form.SelectItem("ROINoSelect", 16);  // the empty entry: no ROI selected
    Drag(Plot(w), Qt::LeftButton, Qt::ShiftModifier, AtChannel(100), AtChannel(200));
    EXPECT_EQ(w.TextOf("Edit1"), QStringLiteral("Error ! ROI # Unknown"));
    for (const RoiEntry& roi : form.Rois().Entries) EXPECT_EQ(roi.On, 0);
}

TEST(WindowWorkbench, CtrlClickOnAShadedRoiSelectsItElsewhereItIsAClick) {
    WindowFixture w;
    MainForm& form = Model(w);
    form.SelectItem("ROINoSelect", 3);
    form.EnterText("EditROILow", "300");
    form.EnterText("EditROIHigh", "340");
    form.EnterText("Element", "Fe");
    form.Click("ROIOnCheck");
    // Moving the selection to ROI 0 makes the later pick of ROI 3 visible as a change.
    form.SelectItem("ROINoSelect", 0);
    QApplication::processEvents();
    const std::int32_t cursor = form.Display().CursorCh;
    // Channel 320 lies inside ROI 3 (300 to 340), so Ctrl + click selects it and loads its fields.
    // The cursor stays put.
    QTest::mouseClick(Plot(w), Qt::LeftButton, Qt::ControlModifier, AtChannel(320));
    EXPECT_EQ(w.Find<QComboBox>("ROINoSelect")->currentIndex(), 3);
    EXPECT_EQ(w.TextOf("EditROILow"), QStringLiteral("300"));
    EXPECT_EQ(w.TextOf("Element"), QStringLiteral("Fe"));
    EXPECT_EQ(form.Display().CursorCh, cursor) << "picking an ROI leaves the cursor";
    // Channel 600 is inside no shaded ROI, so the Ctrl + click acts as a plain click: it moves the
    // cursor and keeps the ROI selection.
    QTest::mouseClick(Plot(w), Qt::LeftButton, Qt::ControlModifier, AtChannel(600));
    EXPECT_EQ(form.Display().CursorCh, 600);
    EXPECT_EQ(w.Find<QComboBox>("ROINoSelect")->currentIndex(), 3);
}

// Each test runs in both layouts: the normal window and the maximized one with the large plot.
const QString kLayouts[] = {QStringLiteral("normal"), QStringLiteral("large")};

void InLayout(WindowFixture& w, const QString& layout) {
    // The events are processed so that the resize and relayout have run before the plot is
    // measured.
    w.window->setWindowState(layout == QStringLiteral("large") ? Qt::WindowMaximized : Qt::WindowNoState);
    QApplication::processEvents();
}

// Only channel 300 holds counts: its column shows where the view puts it.
void OnePeak(MainForm& form) {
    // A single 500000-count spike on an otherwise empty spectrum gives one tall trace. Its columns
    // can then be located exactly.
    form.State().Memory.MainCounts.fill(0);
    form.State().Memory.MainCounts[300] = 500000;
    form.View.RequestRedraw(true);
    QApplication::processEvents();
}

// The plot columns (in plot coordinates) whose trace reaches the upper half of the plot.
std::vector<int> TallColumns(WindowFixture& w) {
    // Samples the row one third down the plot bitmap, offset by PlotX0/PlotY0 into widget
    // coordinates. Only columns whose trace reaches that high show pure green there.
    const QImage plot = testing::Shot(Plot(w));
    const DisplayState& d = Model(w).Display();
    const int width = Model(w).Bitmaps().PlotBitmap.Width(), height = Model(w).Bitmaps().PlotBitmap.Height();
    std::vector<int> out;
    for (int x = 0; x < width; ++x)
        if (plot.pixel(d.PlotX0 + x, d.PlotY0 + height / 3) == qRgb(0, 255, 0)) out.push_back(x);
    return out;
}

TEST(WindowWorkbench, RightDragZoomsLocallyThePollKeepsItARightDoubleClickEndsIt) {
    WindowFixture w;
    MainForm& form = Model(w);
    for (const QString& layout : kLayouts) {
        InLayout(w, layout);
        const bool large = layout == QStringLiteral("large");
        // The plot is 512 columns wide in the normal layout and 1024 in the large one, i.e. two
        // channels or one channel per column on the full view.
        const int width = large ? 1024 : 512;
        OnePeak(form);
        OpenInstrument(w);
        // The instrument's status is set to the full view, so the later ApplyStatusView calls have
        // a known view to compare against.
        form.State().Status.SetI16(status::kDispStart, 0);
        form.State().Status.SetI16(status::kDispEnd, 1023);
        // Channels 200 to 400: 201 channels, width div 201 columns each.
        const auto at = [&](int channel) { return QPoint(form.Display().PlotX0 + channel * width / 1024, 150); };
        Drag(Plot(w), Qt::RightButton, Qt::NoModifier, at(200), at(400));
        EXPECT_TRUE(w.transport->writes.empty()) << "the zoom is local";
        EXPECT_EQ(form.Display().DispStartCh, 200);
        EXPECT_EQ(form.Display().DispEndCh, 400);
        EXPECT_EQ(w.Find<QLabel>("Label1")->text(), QStringLiteral("200ch"));
        EXPECT_EQ(w.Find<QLabel>("Label2")->text(), QStringLiteral("400ch"));
        // 512 / 201 = 2 and 1024 / 201 = 5 columns per channel. Channel 300 is 100 channels past
        // 200, so the expected columns are {200, 201} normal and {500, 504} large.
        const int ppc = width / 201;
        EXPECT_EQ(TallColumns(w), (std::vector<int>{100 * ppc, 100 * ppc + ppc - 1})) << width;
        testing::SaveShot(Plot(w), QStringLiteral("zoomed_") + layout);

        // The poll's status carries the instrument's own view; the zoom stays.
        form.Acquisition.ApplyStatusView();
        EXPECT_EQ(form.Display().DispStartCh, 200);
        EXPECT_EQ(form.Display().DispEndCh, 400);

        // The right double click is made with the instrument marked closed.
        form.State().Acq.DeviceOpened = 0;
        QTest::mouseDClick(Plot(w), Qt::RightButton, Qt::NoModifier, at(300));
        QApplication::processEvents();
        EXPECT_EQ(form.Display().DispStartCh, 0);
        EXPECT_EQ(form.Display().DispEndCh, 1023);
        // Back on the full view the spike sits at column 300 × width / 1024: 150 normal, 300
        // large.
        EXPECT_EQ(TallColumns(w), (std::vector<int>{300 * width / 1024})) << width;
        form.Acquisition.ApplyStatusView();
        // A different instrument view (256 to 767) must now be adopted, proving the zoom no longer
        // masks the status.
        form.State().Status.SetI16(status::kDispStart, 256);
        form.State().Status.SetI16(status::kDispEnd, 767);
        form.Acquisition.ApplyStatusView();
        EXPECT_EQ(form.Display().DispStartCh, 256) << "after the zoom the instrument's view is taken again";
        // Resets the status and the view to 0 to 1023 so the next layout starts from the same
        // state.
        form.State().Status.SetI16(status::kDispStart, 0);
        form.State().Status.SetI16(status::kDispEnd, 1023);
        form.Acquisition.ApplyStatusView();
    }
}

// Chooses a path in the file dialog that the next menu item or button opens.
void ChooseFile(const QString& path) {
    // The dialog is asked to accept through invokeMethod, with the path selected, so no file
    // dialog has to be clicked through.
    AnswerNextDialog([=](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        files->selectFile(path);
        QMetaObject::invokeMethod(files, "accept");
    });
}

void Trigger(WindowFixture& w, const char* action) {
    w.Find<QAction>(action)->trigger();
    QApplication::processEvents();
}

TEST(WindowWorkbench, SavedPictureIsThePlotAsShownAndCtrlCCopiesIt) {
    WindowFixture w;
    QTemporaryDir dir;
    for (const QString& layout : kLayouts) {
        InLayout(w, layout);
        const QImage shown = testing::Shot(Plot(w));
        const QString png = dir.filePath(layout + QStringLiteral(".png"));
        ChooseFile(png);
        Trigger(w, "SavePicture1");
        // Both sides are converted to RGB32 because the PNG loads back in its own format, while
        // the shot is compared pixel for pixel.
        EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), shown);

        const QString svg = dir.filePath(layout + QStringLiteral(".SVG"));
        ChooseFile(svg);
        Trigger(w, "SavePicture1");
        QFile file(svg);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        const QByteArray size = "width=\"" + QByteArray::number(shown.width()) + "\" height=\"" +
                                QByteArray::number(shown.height()) + "\"";
        EXPECT_TRUE(text.contains("<svg") && text.contains(size)) << text.left(300).toStdString();
        // 7 is the length of "base64,". The embedded data runs from there to the next double
        // quote, and it must decode to the same image.
        const qsizetype start = text.indexOf("base64,") + 7;
        const QByteArray embedded = QByteArray::fromBase64(text.mid(start, text.indexOf('"', start) - start));
        EXPECT_EQ(QImage::fromData(embedded).convertToFormat(QImage::Format_RGB32), shown);

        QApplication::clipboard()->clear();
        // The plot needs keyboard focus for Ctrl + C to reach it.
        Plot(w)->setFocus();
        QTest::keyClick(Plot(w), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), shown);
    }
    // Another extension writes nothing and says why.
    const QString gif = dir.filePath(QStringLiteral("plot.gif"));
    ChooseFile(gif);
    Trigger(w, "SavePicture1");
    EXPECT_FALSE(QFile::exists(gif));
    EXPECT_EQ(w.TextOf("Edit1"), QStringLiteral("File Write Error !"));
}

TEST(WindowWorkbench, RoiSetSavedAndLoadedThroughTheFileMenu) {
    WindowFixture w;
    MainForm& form = Model(w);
    form.SelectItem("ROINoSelect", 5);
    // Channels 400 to 460 on ROI 5. The assert makes sure the drag switched it on before the set
    // is saved.
    Drag(Plot(w), Qt::LeftButton, Qt::ShiftModifier, AtChannel(400), AtChannel(460));
    ASSERT_EQ(form.Rois().Entries[5].On, 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.roi"));
    ChooseFile(path);
    Trigger(w, "SaveRois1");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Each ROI is saved as one line of number, low, high, state and colour. The leading newline
    // shows that it is not the file's first line.
    EXPECT_TRUE(file.readAll().contains("\nROI 5 400 460 on #0000FF "));
    file.close();

    // ROI 5 is switched off so that a successful load shows up as it coming back on.
    form.Click("ROIOnCheck");  // off
    ChooseFile(path);
    Trigger(w, "LoadRois1");
    EXPECT_EQ(form.Rois().Entries[5].On, 1);
    EXPECT_TRUE(w.Find<QCheckBox>("ROIOnCheck")->isChecked());
    EXPECT_EQ(w.TextOf("Edit1"), QStringLiteral("ROIs loaded"));

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    // The second appended line lacks a channel. The whole load must be refused with the file and
    // line named: ROI 5 stays off and ROI 6 stays undefined even though their lines are well
    // formed.
    file.write("ROI 6 10 20 on #00FF00\nROI 7 10 on #00FF00 Cu\n");
    file.close();
    form.Click("ROIOnCheck");
    ChooseFile(path);
    Trigger(w, "LoadRois1");
    EXPECT_EQ(w.TextOf("Edit1"), QStringLiteral("Error ! ROI File"));
    EXPECT_TRUE(w.Find<QLabel>("StatusFile")->text().contains(QStringLiteral("set.roi: line 4:")))
        << w.Find<QLabel>("StatusFile")->text().toStdString();
    EXPECT_EQ(form.Rois().Entries[5].On, 0) << "nothing taken";
    EXPECT_EQ(form.Rois().Entries[6].Defined, 0);
}

// 1024 channels on display and in WK1, with their live times.
void Spectra(MainForm& form, std::int32_t (*shown)(int), std::int32_t (*wk1)(int), std::int32_t shownLive,
             std::int32_t wk1Live) {
    // The function pointers give the counts per channel for the display and for WK1, written over
    // all 1024 channels. WK1's header gets its size and live time.
    SpectrumMemory& m = form.State().Memory;
    for (int ch = 0; ch < 1024; ++ch) {
        m.MainCounts[static_cast<std::size_t>(ch)] = shown(ch);
        m.WorkCounts[0][static_cast<std::size_t>(ch)] = wk1(ch);
    }
    m.WorkHeaders[0].MemorySize = 1024;
    m.WorkHeaders[0].LiveTime = wk1Live;
    form.State().Acq.LiveTime = shownLive;
}

// Pixels of a colour in a rectangle of the plot bitmap's coordinates.
int Count(const QImage& shot, const DisplayState& d, QRect area, QRgb colour) {
    // The area's edges are inclusive on both axes, and the area is shifted by PlotX0/PlotY0 from
    // bitmap into widget coordinates.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += shot.pixel(d.PlotX0 + x, d.PlotY0 + y) == colour;
    return n;
}

TEST(WindowWorkbench, NumberedCountAxisLabelsTheLinearDivisionsInBothLayouts) {
    WindowFixture w;
    MainForm& form = Model(w);
    EXPECT_FALSE(w.Find<QAction>("NumberedAxis1")->isChecked()) << "off by default";
    form.State().Memory.MainCounts.fill(0);
    form.State().Memory.MainCounts[500] = 2000;  // "LinerDisp" picks 2500 counts full scale
    for (const QString& layout : kLayouts) {
        InLayout(w, layout);
        w.Press("AutoVfs");
        const DisplayState& d = form.Display();
        // The automatic full scale must land on 2500 for the grid lines below to stand at 500,
        // 1000, 1500 and 2000.
        ASSERT_EQ(FullScaleTable[static_cast<std::size_t>(d.VfsIndex)], 2500);
        const QImage plain = testing::Shot(Plot(w));
        Trigger(w, "NumberedAxis1");
        const QImage numbered = testing::Shot(Plot(w));
        testing::SaveShot(Plot(w), QStringLiteral("numbered_axis_") + layout);
        // Five linear divisions. Line k is drawn at y = h − (k × division + 1), and its label is
        // looked for in a 40 × 12 box ending one row above it.
        const int h = form.Bitmaps().PlotBitmap.Height(), division = h / 5;
        // Text above each inner grid line (500, 1000, 1500, 2000), none without the numbers.
        for (int k = 1; k < 5; ++k) {
            const QRect above(2, h - (k * division + 1) - 13, 40, 12);
            EXPECT_GT(Count(numbered, d, above, qRgb(255, 255, 255)), 5) << layout.toStdString() << " " << k;
            EXPECT_EQ(Count(plain, d, above, qRgb(255, 255, 255)), 0) << layout.toStdString() << " " << k;
        }
        // The numbers are all that changes, at the plot's left edge.
        int rightmost = 0;
        // Scans the whole shot for the rightmost changed pixel. Every change has to stay within 60
        // pixels of the plot's left edge.
        for (int y = 0; y < numbered.height(); ++y)
            for (int x = 0; x < numbered.width(); ++x)
                if (numbered.pixel(x, y) != plain.pixel(x, y)) rightmost = std::max(rightmost, x);
        EXPECT_LT(rightmost, d.PlotX0 + 60) << layout.toStdString();
        Trigger(w, "NumberedAxis1");
        // Switching the numbers off again gives back the plain plot pixel for pixel.
        EXPECT_EQ(testing::Shot(Plot(w)), plain);
    }
}

TEST(WindowWorkbench, NormalisedOverlayOfTwiceTheLiveTimeLiesOnTheTraceInBothLayouts) {
    WindowFixture w;
    MainForm& form = Model(w);
    // WK1 is exactly twice the display channel by channel, with twice the live time. Dividing by
    // live time therefore makes the two traces equal.
    Spectra(form, [](int ch) { return 50 + (ch % 97) * 20; }, [](int ch) { return 2 * (50 + (ch % 97) * 20); }, 1000,
            2000);
    form.CheckWithoutHandler("Mem1Spec");
    form.Session().SelectShownMemory(1);
    w.Press("OverLapON");
    for (const QString& layout : kLayouts) {
        InLayout(w, layout);
        const DisplayState& d = form.Display();
        // The top 40 rows are left out of the counted area.
        const QRect plot(0, 40, form.Bitmaps().PlotBitmap.Width(), form.Bitmaps().PlotBitmap.Height() - 40);
        const QRgb green = qRgb(0, 255, 0), yellow = qRgb(255, 255, 0);
        const QImage measured = testing::Shot(Plot(w));
        // Unnormalised, the overlay lies at twice the height, so much of the green measured trace
        // stays visible.
        EXPECT_GT(Count(measured, d, plot, green), 1000) << "twice as high, the overlay leaves the trace seen";
        QTest::mouseClick(w.Find<QCheckBox>("OverlayNormalise"), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(d.OverlayNormalised);
        const QImage normalised = testing::Shot(Plot(w));
        testing::SaveShot(Plot(w), QStringLiteral("normalised_overlay_") + layout);
        // Normalised, the overlay coincides with the trace and hides all of its green, leaving
        // yellow in its place.
        EXPECT_EQ(Count(normalised, d, plot, green), 0) << layout.toStdString() << ": the overlay covers the trace";
        EXPECT_GT(Count(normalised, d, plot, yellow), 1000) << layout.toStdString();
        QTest::mouseClick(w.Find<QCheckBox>("OverlayNormalise"), Qt::LeftButton);
        QApplication::processEvents();
        // Unchecking restores the unnormalised plot exactly.
        EXPECT_EQ(testing::Shot(Plot(w)), measured);
    }
}

TEST(WindowWorkbench, SubtractBackgroundDialogFromTheMenu) {
    WindowFixture w;
    MainForm& form = Model(w);
    // The display holds 100 per channel and WK1 holds 30 per channel. Real times are set below:
    // 1000 shown, 500 or 0 for WK1.
    Spectra(form, [](int) { return 100; }, [](int) { return 30; }, 1000, 500);
    SpectrumMemory& m = form.State().Memory;
    for (const bool zeroTime : {true, false}) {
        m.WorkHeaders[0].RealTime = zeroTime ? 0 : 500;
        form.State().Acq.RealTime = 1000;
        const std::int32_t before = m.WorkCounts[1][10];
        AnswerNextDialog([&](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("SubtractBgDialog"));
            for (const char* name : {"BgSource", "BgScale", "BgTarget", "BgApply", "BgCancel"})
                ASSERT_NE(dialog->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
            auto* scale = dialog->findChild<QComboBox*>(QStringLiteral("BgScale"));
            // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a
            // user choice would.
            scale->setCurrentIndex(1);
            emit scale->activated(1);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BgApply")), Qt::LeftButton);
            // A dialog still open after Apply means the subtraction was refused. The message is
            // checked and the dialog is cancelled.
            if (dialog->isVisible()) {
                testing::SaveShot(dialog, QStringLiteral("subtract_bg_refused"));
                EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("BgMessage"))->text(),
                          QStringLiteral("real time of WK1 is 0: nothing subtracted"));
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BgCancel")), Qt::LeftButton);
            }
        });
        Trigger(w, "SubtractBg1");
        // Scaled by the real-time ratio: 100 − 30 × 1000 / 500 = 40 in WK2 channel 10. With WK1's
        // real time 0, WK2 keeps its old value.
        EXPECT_EQ(m.WorkCounts[1][10], zeroTime ? before : 40);
        EXPECT_EQ(w.TextOf("Edit1"), zeroTime ? QStringLiteral("Error ! Subtract BG") : QStringLiteral("Subtracted into WK2"));
    }
}

}  // namespace
}  // namespace ztmca
