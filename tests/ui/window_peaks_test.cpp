// Peaks on the real widgets: search and fits from the menu, the peak table beside the window, the
// fitted curves and the labelled line markers in both layouts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <cmath>

#include "analysis/peak_marks.h"
#include "screenshot.h"
#include "ui/tform1.h"
#include "window_fixture.h"

namespace ztmca {
namespace {

using testing::WindowFixture;

// Reaches the form model behind the widgets by casting the fixture's window to TForm1, so the
// window that makeMainWindow returns must really be a TForm1.
MainForm& Model(WindowFixture& w) { return static_cast<TForm1*>(w.window.get())->Model(); }

// Fires a menu action found by object name, then runs pending events so that windows, labels and
// the plot the action updates are shown before the test reads them. The action must exist, because
// Find returns null otherwise.
void Trigger(WindowFixture& w, const char* action) {
    w.Find<QAction>(action)->trigger();
    QApplication::processEvents();
}

// Colour keeps red in its low byte, green in the next and blue in the third. For example, 0x0000FF
// becomes qRgb(255, 0, 0), which is what a screen pixel of that colour reads as.
QRgb Rgb(Colour c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The peak table opens as its own top-level window rather than as a child of the main window, so
// it is searched for among the visible top-level widgets. The function returns null if no visible
// one has that name.
QWidget* TopLevel(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QString::fromLatin1(name) && top->isVisible()) return top;
    return nullptr;
}

// Two peaks on a flat background, 1 keV per channel.
void PeaksAndCalibration(WindowFixture& w) {
    MainForm& form = Model(w);
    auto& counts = form.State().Memory.MainCounts;
    for (int ch = 0; ch < 1024; ++ch) {
        // Each peak is a Gaussian, and dividing its full width at half maximum by 2.3548 gives
        // sigma. For example, the 8-channel width at channel 300 gives sigma ≈ 3.40, so that
        // channel holds about 50 + 1000 + a negligible tail ≈ 1050 counts.
        const double a = (ch - 300.0) / (8.0 / 2.3548), b = (ch - 662.0) / (12.0 / 2.3548);
        counts[static_cast<std::size_t>(ch)] =
            static_cast<std::int32_t>(std::lround(50.0 + 1000.0 * std::exp(-0.5 * a * a) + 2000.0 * std::exp(-0.5 * b * b)));
    }
    // Channels 100 and 1000 are tied to 100 and 1000 keV, giving 1 keV per channel. Channel 662
    // therefore reads as 662 keV and can match the Cs-137 line at 661.657 keV.
    for (const auto& [edit, text] : {std::pair{"LowCh", "100"}, {"HiCh", "1000"}, {"LoEng", "100"}, {"HiEng", "1000"},
                                     {"ChKev", "keV"}})
        form.EnterText(edit, text);
    // The entered values only take effect on the EngCalib click, and events are run so the display
    // shows them.
    form.Click("EngCalib");
    QApplication::processEvents();
}

TEST(WindowPeaks, SearchFitAndTheTableNameTheLine) {
    WindowFixture w;
    MainForm& form = Model(w);
    PeaksAndCalibration(w);
    std::string unknown;
    // Only the true return is checked here; whatever ChooseLines leaves in unknown is ignored.
    ASSERT_TRUE(form.Peaks.ChooseLines({"Cs-137"}, unknown));
    Trigger(w, "PeakSearch1");
    QWidget* window = TopLevel("PeakTableWindow");
    ASSERT_NE(window, nullptr);
    auto* table = window->findChild<QTableWidget*>(QStringLiteral("PeakTableView"));
    ASSERT_NE(table, nullptr);
    // The two peaks appear as rows in channel order: row 0 is channel 300 and row 1 is channel
    // 662.
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("662"));
    EXPECT_EQ(table->item(1, 3)->text(), QString());  // not fitted yet
    // After the fit, column 3 holds the fitted centroid and column 7 the matched line. The 300 keV
    // peak has no chosen line near it, so its column 7 stays empty.
    Trigger(w, "PeakFitAll1");
    EXPECT_TRUE(table->item(1, 3)->text().startsWith(QStringLiteral("662.0"))) << table->item(1, 3)->text().toStdString();
    EXPECT_EQ(table->item(1, 7)->text(), QStringLiteral("Cs-137 661.657 keV"));
    EXPECT_EQ(table->item(0, 7)->text(), QString());
    EXPECT_TRUE(w.Find<QLabel>("StatusFile")->text().startsWith(QStringLiteral("Fitted 2 peaks")));
    testing::SaveShot(window, QStringLiteral("peak_table"));
}

TEST(WindowPeaks, FittedCurvesAndLineLabelsApartInBothLayouts) {
    WindowFixture w;
    MainForm& form = Model(w);
    PeaksAndCalibration(w);
    std::string unknown;
    // Co-57's two lines and Ba-133's 276 and 303 keV lines lie a few pixels apart.
    ASSERT_TRUE(form.Peaks.ChooseLines({"Cs-137", "Co-57", "Ba-133", "Pb"}, unknown));
    Trigger(w, "PeakSearch1");
    Trigger(w, "PeakFitAll1");
    for (const Qt::WindowState state : {Qt::WindowNoState, Qt::WindowMaximized}) {
        w.window->setWindowState(state);
        QApplication::processEvents();
        const bool large = state == Qt::WindowMaximized;
        QWidget* plot = w.Find<QWidget>("PaintBox1");
        const QImage picture = testing::Shot(plot);
        testing::SaveShot(plot, large ? QStringLiteral("peaks_large") : QStringLiteral("peaks_normal"));
        const DisplayState& d = form.Display();
        // At 2 channels per column, channel 662 lands in column PlotX0 + 331; in the maximised
        // layout it lands in column PlotX0 + 662.
        const int perChannel = large ? 1 : 2;  // channels per column
        // The curve crosses the columns of both peaks, near the trace's top there.
        for (const int channel : {300, 662}) {
            const int x = d.PlotX0 + channel / perChannel;
            int azure = 0;
            // Every row of a 7-pixel-wide band is scanned, so the test does not depend on the
            // curve's exact column or height.
            for (int y = 0; y < picture.height(); ++y)
                for (int dx = -3; dx <= 3; ++dx) azure += picture.pixel(x + dx, y) == Rgb(kFitCurveColour);
            EXPECT_GT(azure, 3) << channel << (large ? " large" : " normal");
        }
        // Labels: drawn, in the marker colour, and never over one another.
        const auto boxes = form.Peaks.LabelBoxes();
        ASSERT_GE(boxes.size(), 4u);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const LabelBox& a = boxes[i];
            int ink = 0;
            // Label boxes are in plot coordinates, so they are shifted by PlotX0 and PlotY0. Right
            // and Bottom are exclusive bounds.
            for (int y = a.Top; y < a.Bottom; ++y)
                for (int x = a.Left; x < a.Right; ++x) ink += picture.pixel(d.PlotX0 + x, d.PlotY0 + y) == Rgb(kLineMarkerColour);
            EXPECT_GT(ink, 5) << i;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const LabelBox& b = boxes[j];
                // Two boxes are apart when one lies wholly to the left of, right of, above or
                // below the other. Boxes that only share an edge (Right == Left) count as apart.
                const bool apart = a.Right <= b.Left || b.Right <= a.Left || a.Bottom <= b.Top || b.Bottom <= a.Top;
                EXPECT_TRUE(apart) << i << " " << j;
            }
        }
    }
}

TEST(WindowPeaks, SettingsAndLinesDialogsOpenFromTheMenu) {
    WindowFixture w;
    MainForm& form = Model(w);
    // The answer is queued before Trigger because the dialog is modal: Trigger only returns once
    // the answer has pressed OK, so the check that follows it sees the new threshold.
    testing::AnswerNextDialog([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("SearchSettingsDialog"));
        auto* threshold = dialog->findChild<QLineEdit*>(QStringLiteral("SearchThreshold"));
        ASSERT_NE(threshold, nullptr);
        EXPECT_EQ(threshold->text(), QStringLiteral("4"));
        threshold->selectAll();
        // Because the old "4" is selected first, typing replaces it, leaving "6" rather than "46".
        QTest::keyClicks(threshold, QStringLiteral("6"));
        testing::SaveShot(dialog, QStringLiteral("search_settings"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("SearchOk")), Qt::LeftButton);
    });
    Trigger(w, "PeakSearchSettings1");
    EXPECT_EQ(form.Peaks.Settings().Threshold, 6.0);
    testing::AnswerNextDialog([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("LinesDialog"));
        auto* chosen = dialog->findChild<QLineEdit*>(QStringLiteral("LinesChosen"));
        ASSERT_NE(chosen, nullptr);
        QTest::keyClicks(chosen, QStringLiteral("Cu, Cs-137"));
        // Events are run so the lines table reacts to the typed names before its rows are counted.
        QApplication::processEvents();
        auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("LinesTable"));
        ASSERT_NE(table, nullptr);
        EXPECT_GT(table->rowCount(), 5);
        testing::SaveShot(dialog, QStringLiteral("lines_dialog"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("LinesOk")), Qt::LeftButton);
    });
    Trigger(w, "Lines1");
    // The typed text "Cu, Cs-137" must come back split at the comma, with the space dropped and
    // the order kept.
    EXPECT_EQ(form.Peaks.LineNames(), (std::vector<std::string>{"Cu", "Cs-137"}));
}

}  // namespace
}  // namespace ztmca
