// The "&Analysis" menu on the real widgets: the energy axis in both layouts, the energy read-outs,
// the calibration dialog beside the main window and the ROI table window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

#include "screenshot.h"
#include "ui/tform1.h"
#include "window_fixture.h"

namespace ztmca {
namespace {

using testing::WindowFixture;

// Casts the fixture's window to TForm1 and hands back its MainForm model, which the tests drive
// directly or check against the widgets.
MainForm& Model(WindowFixture& w) { return static_cast<TForm1*>(w.window.get())->Model(); }

// Processes events after the trigger so repaints and any window the action opens are done before
// the caller looks at them.
void Trigger(WindowFixture& w, const char* action) {
    w.Find<QAction>(action)->trigger();
    QApplication::processEvents();
}

// Calibrates 0.5 keV per channel with "Exec Calib", as the operator does.
void CalibrateHalfKeV(WindowFixture& w) {
    MainForm& form = Model(w);
    // Channels 100 and 1000 become 50 and 500 keV: (500 − 50) / (1000 − 100) = 0.5 keV per channel
    // with offset 0, so channel 200 reads 100 keV, the tick the axis test looks for.
    for (const auto& [edit, text] : {std::pair{"LowCh", "100"}, {"HiCh", "1000"}, {"LoEng", "50"}, {"HiEng", "500"},
                                     {"ChKev", "keV"}})
        form.EnterText(edit, text);
    form.Click("EngCalib");
    // Lets the view pick up the new calibration before anything is shot or toggled.
    QApplication::processEvents();
}

// Grabs the plot widget as an image; the pixel comparisons below need two shots of the same size.
QImage Plot(WindowFixture& w) { return testing::Shot(w.Find<QWidget>("PaintBox1")); }

TEST(WindowEnergyAxis, LabelsTheStripInEnergyInBothLayoutsAndOffIsTheChannelAxisAgain) {
    WindowFixture w;
    CalibrateHalfKeV(w);
    // Each pass starts with the energy axis off, because the second trigger at the end of the pass
    // switches it off again.
    for (const Qt::WindowState state : {Qt::WindowNoState, Qt::WindowMaximized}) {
        w.window->setWindowState(state);
        QApplication::processEvents();
        const QString layout = state == Qt::WindowMaximized ? QStringLiteral("large") : QStringLiteral("normal");
        // A reference taken after the layout change, so PlotX0, AxisStripY and the shown channel
        // range belong to this layout.
        const DisplayState& d = Model(w).Display();
        const QImage channels = Plot(w);
        Trigger(w, "EnergyAxis1");
        ASSERT_TRUE(w.Find<QAction>("EnergyAxis1")->isChecked());
        const QImage energy = Plot(w);
        testing::SaveShot(w.Find<QWidget>("PaintBox1"), QStringLiteral("energy_axis_") + layout);
        ASSERT_EQ(energy.size(), channels.size());
        // Only the strip changes; its size stays.
        int changed = 0;
        // Every pixel that differs must lie at or below AxisStripY, so the plot area above the
        // strip is untouched by the switch.
        for (int y = 0; y < energy.height(); ++y)
            for (int x = 0; x < energy.width(); ++x)
                if (energy.pixel(x, y) != channels.pixel(x, y)) {
                    EXPECT_GE(y, d.AxisStripY) << layout.toStdString() << " " << x;
                    ++changed;
                }
        EXPECT_GT(changed, 0);
        // A short tick at 100 keV (channel 200) and no long channel tick under it.
        const int x100 = d.PlotX0 + static_cast<int>(std::lround(200.0 * (energy.width() > 600 ? 1024 : 512) /
                                                                 (d.DispEndCh - d.DispStartCh)));
        // x100 places channel 200 on a plot assumed 1024 px wide when the shot is wider than 600
        // px, else 512 px; with a shown span of 1024 channels and 512 px that is 200 × 512 / 1024
        // = 100 px right of PlotX0. Two rows into the strip that column must be black: the short
        // energy tick.
        EXPECT_EQ(energy.pixel(x100, d.AxisStripY + 2), qRgb(0, 0, 0)) << layout.toStdString();
        // One pixel right and 16 rows down is not black, so no long channel tick is drawn there.
        EXPECT_NE(energy.pixel(x100 + 1, d.AxisStripY + 16), qRgb(0, 0, 0));
        // Text under the ticks: dark pixels between the labels' rows.
        int ink = 0;
        // Counts dark pixels (grey below 100) in rows AxisStripY + 8 to + 17 across the plot,
        // stopping 10 px before the right edge; more than 30 means tick labels are drawn.
        for (int x = d.PlotX0; x < energy.width() - 10; ++x)
            for (int y = d.AxisStripY + 8; y < d.AxisStripY + 18; ++y) ink += qGray(energy.pixel(x, y)) < 100;
        EXPECT_GT(ink, 30) << layout.toStdString();

        Trigger(w, "EnergyAxis1");
        // Switching off must restore the first shot exactly, in both layouts.
        EXPECT_EQ(Plot(w), channels) << "off must be the channel axis, pixel for pixel";
    }
}

TEST(WindowEnergyAxis, CursorAndFwhmReadOutsInTheUnit) {
    WindowFixture w;
    MainForm& form = Model(w);
    CalibrateHalfKeV(w);
    // A reference into the model's main memory, cleared so only the five-channel peak below
    // affects the width.
    auto& counts = form.State().Memory.MainCounts;
    counts.fill(0);
    // Peak 0, 10, 20, 10, 0 on channels 98 to 102: the maximum 20 is at channel 100, and half of
    // it, 10, is reached at 99 and 101, so the width is 2 channels, or 1 keV at 0.5 keV per
    // channel.
    const std::int32_t peak[] = {0, 10, 20, 10, 0};
    for (int i = 0; i < 5; ++i) counts[static_cast<std::size_t>(98 + i)] = peak[i];
    form.Display().CursorCh = 100;
    form.Click("FWHM");
    // Read from the model here; after the toggle the click goes through the view's Dispatch and
    // the check reads the widget text.
    EXPECT_EQ(form["FwhmVal"].Text, "    2.00 ch");  // energy axis off: the Part's read-out
    Trigger(w, "EnergyAxis1");
    static_cast<TForm1*>(w.window.get())->View().Dispatch([&] { form.Click("FWHM"); });
    EXPECT_EQ(w.TextOf("FwhmVal"), QStringLiteral("    1.00 keV"));
    // A click on the plot places the cursor and reads its energy.
    QTest::mouseClick(w.Find<QWidget>("PaintBox1"), Qt::LeftButton, {}, QPoint(18 + 256, 150));
    // The click at x = 18 + 256 moves the cursor; Label9 then shows the unit and Label8 the cursor
    // energy, 0.5 × channel since the offset is 0.
    EXPECT_EQ(w.Find<QLabel>("Label9")->text(), QStringLiteral("keV"));
    EXPECT_EQ(w.Find<QLabel>("Label8")->text().trimmed().toDouble(), 0.5 * form.Display().CursorCh);
}

TEST(WindowCalibration, DialogStaysOpenBesideTheWindowAndAppliesTheFit) {
    WindowFixture w;
    MainForm& form = Model(w);
    Trigger(w, "Calibration1");
    // No modal widget: the dialog is modeless, so the main window's cursor can still be moved
    // while it is open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QWidget* dialog = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("CalibrationDialog") && top->isVisible()) dialog = top;
    ASSERT_NE(dialog, nullptr);
    // Each named control of the dialog must exist.
    for (const char* name : {"CalibPoints", "CalibAddCursor", "CalibEnergy", "CalibLine", "CalibUnit", "CalibRemove",
                             "CalibModel", "CalibResult", "CalibApply", "CalibCancel"})
        EXPECT_NE(dialog->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    auto* energy = dialog->findChild<QLineEdit*>(QStringLiteral("CalibEnergy"));
    auto* lines = dialog->findChild<QComboBox*>(QStringLiteral("CalibLine"));
    // The Cs-137 entry must be in the list and not first, so picking it is a real choice.
    const int cs = lines->findText(QStringLiteral("Cs-137 661.657 keV"));
    ASSERT_GT(cs, 0);
    // The main window's cursor moves while the dialog is open.
    const std::pair<int, QString> points[] = {{100, QStringLiteral("59.5409")}, {1100, QString()}};
    // The first point types 59.5409 for channel 100; the second picks Cs-137 from the list for
    // channel 1100, and picking it fills the energy box, as checked after the loop.
    for (const auto& [channel, text] : points) {
        form.Display().CursorCh = channel;
        if (text.isEmpty()) {
            lines->setCurrentIndex(cs);
            // setCurrentIndex alone does not emit activated, so the test emits it as a user's pick
            // would.
            emit lines->activated(cs);
        } else {
            energy->selectAll();
            QTest::keyClicks(energy, text);
        }
        QApplication::processEvents();
        // Adds a row from the main window's current cursor channel and the energy now in the box.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CalibAddCursor")), Qt::LeftButton);
    }
    EXPECT_EQ(energy->text(), QStringLiteral("661.657"));
    auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("CalibPoints"));
    // On a wrong row count the message shows the CalibResult text.
    ASSERT_EQ(table->rowCount(), 2) << dialog->findChild<QLabel*>(QStringLiteral("CalibResult"))->text().toStdString();
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("1100.00"));
    testing::SaveShot(dialog, QStringLiteral("calibration_dialog"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CalibApply")), Qt::LeftButton);
    QApplication::processEvents();
    // Apply closes the dialog.
    EXPECT_FALSE(dialog->isVisible());
    float gain = 0.0f, offset = 0.0f;
    // The expected gain and offset come from ComputeCalibration with the same two points, so exact
    // float equality is checked.
    ASSERT_EQ(ComputeCalibration(100.0f, 1100.0f, 59.5409f, 661.657f, gain, offset), CalibrationOutcome::Done);
    EXPECT_EQ(form.Calibration().Gain, gain);
    EXPECT_EQ(form.Calibration().Offset, offset);
    EXPECT_EQ(FieldText(form.Calibration().Unit), "keV");
}

TEST(WindowRoiTable, FollowsTheRoisAndCopiesTabSeparatedText) {
    WindowFixture w;
    MainForm& form = Model(w);
    // Switches on ROI 2 over channels 100 to 120, named Fe, through the model before the table
    // opens.
    form.SelectItem("ROINoSelect", 2);
    form.EnterText("EditROILow", "100");
    form.EnterText("EditROIHigh", "120");
    form.EnterText("Element", "Fe");
    form.SetChecked("ROIOnCheck", true);
    Trigger(w, "RoiTable1");
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("RoiTableWindow") && top->isVisible()) window = top;
    ASSERT_NE(window, nullptr);
    auto* table = window->findChild<QTableWidget*>(QStringLiteral("RoiTableView"));
    ASSERT_NE(table, nullptr);
    // Only ROI 2 is on, so there is one row; its gross 2190 is 20 ramp channels summed, (100 +
    // 119) × 20 / 2.
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("Fe"));
    // The start ramp: gross is the sum of channels 100 .. 119.
    EXPECT_EQ(table->item(0, 6)->text(), QStringLiteral("2190"));
    // Another ROI switched on in the main window shows at once.
    w.Find<QComboBox>("ROINoSelect")->setCurrentIndex(3);
    // Emitted by hand, as setCurrentIndex does not emit activated.
    emit w.Find<QComboBox>("ROINoSelect")->activated(3);
    // These steps go through the real widgets, so the table has to follow a change made in the
    // main window.
    w.Type("EditROILow", QStringLiteral("200"));
    w.Type("EditROIHigh", QStringLiteral("210"));
    QTest::mouseClick(w.Find<QWidget>("ROIOnCheck"), Qt::LeftButton);
    QApplication::processEvents();
    // The new ROI shows as a second row without reopening the table.
    EXPECT_EQ(table->rowCount(), 2);
    testing::SaveShot(window, QStringLiteral("roi_table"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("RoiTableCopy")), Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    // The copied text begins with the tab-separated header row.
    EXPECT_TRUE(copied.startsWith(QStringLiteral("ROI\tName\tLow [ch]\tHigh [ch]\tCentroid [ch]"))) << copied.toStdString();
    // Three line ends: the header plus two ROI rows, each ending in a newline.
    EXPECT_EQ(copied.count(QLatin1Char('\n')), 3);
}

}  // namespace
}  // namespace ztmca
