// Saving and loading a spectrum through the File menu and the real file dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <filesystem>

#include "ui/tform1.h"
#include "window_fixture.h"

namespace ztmca {
namespace {

using testing::AnswerNextDialog;
using testing::WindowFixture;

// Chooses a path in the file dialog that the next menu item opens, checking its filters.
void ChooseFile(const QString& path, const QString& firstFilter) {
    // Queues a handler for the next dialog; value(0) gives an empty string when the dialog has no
    // filters, so the filter check then fails instead of crashing.
    AnswerNextDialog([=](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->nameFilters().value(0), firstFilter);
        files->selectFile(path);
        QMetaObject::invokeMethod(files, "accept");
    });
}

TEST(WindowFiles, ASavedSpectrumComesBackIntoTheCheckedWorkMemory) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ramp spectrum.dat"));
    {
        WindowFixture w;
        ChooseFile(path, QStringLiteral("spectrum(*.dat)"));
        w.Find<QAction>("Write1")->trigger();
        // The written spectrum file must be exactly 5120 bytes.
        EXPECT_EQ(std::filesystem::file_size(path.toStdString()), 5120u);
    }
    WindowFixture w;
    MainForm& form = static_cast<TForm1*>(w.window.get())->Model();
    // Main memory is cleared so the read is what refills it.
    form.State().Memory.MainCounts.fill(0);
    // Checking Mem2Spec makes work memory 2, index 1, the read's target.
    QTest::mouseClick(w.Find<QRadioButton>("Mem2Spec"), Qt::LeftButton);
    ChooseFile(path, QStringLiteral("spectrum(*.dat)"));
    w.Find<QAction>("Read1")->trigger();
    // The ramp holds each channel's number as its count, so channel 700 reads 700 in main memory
    // and in work memory 2, while work memory 1 at channel 5000 stays 0.
    EXPECT_EQ(form.State().Memory.MainCounts[700], 700);
    EXPECT_EQ(form.State().Memory.WorkCounts[1][700], 700);
    EXPECT_EQ(form.State().Memory.WorkCounts[0][5000], 0);
    EXPECT_EQ(form.State().Memory.WorkNames[1], "ramp spectrum.dat");
    // The read sets 1024 channels; Label2 shows the last channel, 1023ch.
    EXPECT_EQ(w.TextOf("Edit9"), QStringLiteral("1024"));
    EXPECT_EQ(w.Find<QLabel>("Label2")->text(), QStringLiteral("1023ch"));
}

TEST(WindowFiles, TheDumpHasItsHeaderLinesAndOneLinePerChannel) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dump.txt"));
    WindowFixture w;
    ChooseFile(path, QStringLiteral("spectrum(*.txt)"));
    w.Find<QAction>("Write2")->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_EQ(lines.value(0), QByteArray("*** Velmora Co., MCA Binary Data to ASCII Data Dump ***\r"));
    // With ten header lines, piece 15 is channel 5, whose ramp count is 5; each piece keeps the \r
    // of its CRLF line end.
    EXPECT_EQ(lines.value(15), QByteArray("   5,       5\r"));
    // 10 header lines + 1024 channel lines + the empty piece after the last newline = 1035.
    EXPECT_EQ(lines.size(), 10 + 1024 + 1);  // the last line end leaves an empty piece
}

// Export to CSV chosen by its filter (no extension typed), then import into WK2: the same
// spectrum and calibration come back.
TEST(WindowFiles, AnExportedSpectrumImportsIntoWorkMemoryTwo) {
    QTemporaryDir dir;
    WindowFixture w;
    MainForm& form = static_cast<TForm1*>(w.window.get())->Model();
    // Valid flag 1, unit keV, gain 0.0125 and offset −0.0625: the values checked after the import.
    form.Calibration() = {1, {'k', 'e', 'V'}, 0.0125f, -0.0625f};
    form.State().Memory.MainCounts[300] = 4242;
    AnswerNextDialog([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        // Chooses the fifth filter and types a name without extension; the export adds .csv from
        // the chosen filter, as the check for brass.csv shows.
        files->selectNameFilter(files->nameFilters().value(4));
        files->selectFile(dir.filePath(QStringLiteral("brass")));
        QMetaObject::invokeMethod(files, "accept");
    });
    w.Find<QAction>("Export1")->trigger();
    const QString path = dir.filePath(QStringLiteral("brass.csv"));
    ASSERT_TRUE(QFile::exists(path));

    form.State().Memory.MainCounts.fill(0);
    // Main memory and calibration are cleared, so every checked value must come from the imported
    // file.
    form.Calibration() = {};
    QTest::mouseClick(w.Find<QRadioButton>("Mem2Spec"), Qt::LeftButton);
    ChooseFile(path, QStringLiteral("spectrum files(*.n42 *.spe *.chn *.msa *.csv)"));
    w.Find<QAction>("Import1")->trigger();
    EXPECT_EQ(form.State().Memory.WorkCounts[1][300], 4242);
    EXPECT_EQ(form.State().Memory.WorkNames[1], "brass.csv");
    EXPECT_EQ(form.Calibration().Valid, 1);
    // The tolerances allow for the float values passing through text.
    EXPECT_NEAR(form.Calibration().Gain, 0.0125f, 1e-7);
    EXPECT_NEAR(form.Calibration().Offset, -0.0625f, 1e-6);
    EXPECT_EQ(w.TextOf("Edit9"), QStringLiteral("1024"));
}

// A refused export names the action in the error field and the whole reason in the status bar,
// each text whole on screen.
TEST(WindowFiles, ARefusedExportShowsItsWholeReason) {
    QTemporaryDir dir;
    WindowFixture w;
    ChooseFile(dir.filePath(QStringLiteral("undated.n42")), QStringLiteral("N42 XML(*.n42)"));
    w.Find<QAction>("Export1")->trigger();
    // The refused export writes no file.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("undated.n42"))));
    // Text fits when its advance width is no wider than the widget's contents rectangle.
    const auto fits = [](const QWidget* widget, const QString& text) {
        return widget->fontMetrics().horizontalAdvance(text) <= widget->contentsRect().width();
    };
    const auto* edit1 = w.Find<QLineEdit>("Edit1");
    EXPECT_EQ(edit1->text(), QStringLiteral("Error ! Export"));
    EXPECT_TRUE(fits(edit1, edit1->text()));
    // The status bar lays out its labels only after events are processed, so widths are measured
    // after this.
    QApplication::processEvents();  // the status bar's layout
    const auto* status = w.Find<QLabel>("StatusFile");
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Export undated.n42: N42 needs a start date"))) << status->text().toStdString();
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(fits(status, status->text())) << status->width() << " px for " << status->text().toStdString();
}

}  // namespace
}  // namespace ztmca
