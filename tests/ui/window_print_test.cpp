// Printing from the window into PDF files, looked at as the operator would: rendered to a picture.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "link/simulated/simulated_transport.h"
#include "screenshot.h"
#include "ui/qt_page_canvas.h"
#include "ui/qt_print_job.h"
#include "ui/tform1.h"
#include "window_fixture.h"

namespace ztmca {
namespace {

using testing::AnswerNextDialog;
using testing::WindowFixture;

// This resolution is used both by pdftoppm when it renders pages and by MapOf when it scales
// coordinates, so the two always agree. A low value keeps the rendered pictures small.
constexpr int kDpi = 50;

// Must be called before the press that opens the file dialog. It checks that PDF is the first
// filter, selects the path, and invokes the accept slot so the dialog closes as if OK had been
// pressed.
void ChoosePdf(const QString& path) {
    AnswerNextDialog([=](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->nameFilters().value(0), QStringLiteral("PDF (*.pdf)"));
        files->selectFile(path);
        QMetaObject::invokeMethod(files, "accept");
    });
}

// Waits up to 60 s for the tool to finish and returns only its standard output. If the tool is
// missing or produces no output, the callers' contains checks fail.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The only page of a PDF as the operator would see it.
QImage Render(const QString& pdf, const QString& name) {
    // With -singlefile, pdftoppm writes exactly prefix.png next to the PDF, which is the file
    // loaded below.
    const QString prefix = QFileInfo(pdf).dir().filePath(name);
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(kDpi),
                                     QStringLiteral("-singlefile"), pdf, prefix});
    QImage page(prefix + QStringLiteral(".png"));
    // Only when ZTMCA_SCREENSHOT_DIR is set are the picture and the PDF also copied there for a
    // person to look at.
    const QString dir = qEnvironmentVariable("ZTMCA_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        page.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        QFile::copy(pdf, dir + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    }
    // The image is converted to RGB32 so that pixel() returns plain QRgb values whatever format
    // the PNG was saved in.
    return page.convertToFormat(QImage::Format_RGB32);
}

// The rendering is anti-aliased, so edges come out grey. These tests therefore use wide colour
// ranges rather than exact colours; Greenish asks for green at least 40 above both red and blue.
bool Dark(QRgb c) { return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100; }
bool Light(QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; }
bool Greenish(QRgb c) { return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40; }

// Device pixels of the printable area to pixels of the rendered page.
struct PageMap {
    // The page layout gives its rect in points, at 72 per inch, so at 50 dpi each point is 50/72 ≈
    // 0.694 rendered pixels.
    QRectF paint;  // the printable area in rendered pixels
    // Converts printer device pixels to rendered pixels. For example, a 1200 dpi printer gives
    // 50/1200 ≈ 0.0417.
    double scale;
    // x and y are device pixels measured from the top-left of the printable area, since that is
    // where the printer's origin lies.
    QPoint At(double x, double y) const {
        return QPoint(qRound(paint.left() + x * scale), qRound(paint.top() + y * scale));
    }
};

PageMap MapOf(QPrinter& printer) {
    const QRectF points = printer.pageLayout().paintRect(QPageLayout::Point);
    const double k = kDpi / 72.0;
    return {QRectF(points.topLeft() * k, points.size() * k), static_cast<double>(kDpi) / printer.resolution()};
}

// Counts matching pixels in the (2·radius+1)² square around p; with radius 1 that is 9 pixels.
// Pixels outside the image are skipped by valid().
int CountNear(const QImage& image, QPoint p, int radius, bool (*test)(QRgb)) {
    int n = 0;
    for (int y = p.y() - radius; y <= p.y() + radius; ++y)
        for (int x = p.x() - radius; x <= p.x() + radius; ++x)
            if (image.valid(x, y) && test(image.pixel(x, y))) ++n;
    return n;
}

struct PrintWindow : ::testing::Test {
    WindowFixture w;
    QTemporaryDir dir;
    void SetUp() override {
        // Skips the test when any printer is installed, so that the print can only go to the
        // chosen file.
        if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a print queue would get the page";
    }
    TForm1& Main() { return *static_cast<TForm1*>(w.window.get()); }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The printer belongs to the form's host, which in this window is a QtFormHost.
    QPrinter& Printer() { return static_cast<QtFormHost&>(Main().Model().Host()).Printer(); }
};

TEST_F(PrintWindow, TheReportPdfShowsTheFramedPlotWithItsTexts) {
    const QString pdf = Path("report.pdf");
    // The name set here is the one expected later in the PDF title and text.
    Main().Model().State().Memory.CurrentName = "ramp.dat";
    ChoosePdf(pdf);
    w.Press("PlotLpt");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // Exactly one file in the folder means the print left nothing behind except the PDF itself.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left

    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("ZT-740 - Report plot of ramp.dat")));
    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // pdftotext can only find strings that were drawn as text.
    for (const char* t : {"Reporting Date:", "10E+06", "File Name:", "ramp.dat", "Velmora"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(t))) << t;  // texts stay text

    const QImage page = Render(pdf, QStringLiteral("report_page"));
    const PageMap map = MapOf(Printer());
    // Gives the plot frame (X0, Y0, Pw, Ph) in printer device pixels. Channels run down the page
    // and counts run across it in six decades, each Pw/6 wide.
    const ReportGeometry g = ReportGeometryFor(Printer().width(), Printer().height());
    // The frame's channel axis is a black line down the page; the grid's decades are green.
    for (double f : {0.2, 0.5, 0.8}) {
        EXPECT_GT(CountNear(page, map.At(g.X0, g.Y0 + f * g.Ph), 1, Dark), 0) << f;
        EXPECT_GT(CountNear(page, map.At(g.X0 + 3 * (g.Pw / 6), g.Y0 + f * g.Ph), 1, Greenish), 0) << f;
    }
    // The ramp of the start-up: channel c is log10(c) decades to the right, drawn in black.
    const double q = static_cast<double>(g.Ph) / 1024;
    for (int c : {100, 500, 1000}) {
        // For example, c = 100 lies 2 decades across at X0 + 2·(Pw/6) and 100·q down the page.
        const QPoint p = map.At(g.X0 + std::log10(c) * (g.Pw / 6), g.Y0 + c * q);
        EXPECT_GT(CountNear(page, p, 2, Dark), 0) << c;
    }
    // Between the trace and the frame's far edge the page stays blank.
    EXPECT_EQ(CountNear(page, map.At(g.X0 + 0.6 * g.Pw, g.Y0 + 0.3 * g.Ph), 2, Dark), 0);

    // The next print offers the last name; cancelling it prints nothing.
    QString offered;
    // The second print's file dialog should come up with the last PDF already selected. Rejecting
    // it cancels the print.
    AnswerNextDialog([&](QWidget* dialog) {
        offered = static_cast<QFileDialog*>(dialog)->selectedFiles().value(0);
        QMetaObject::invokeMethod(dialog, "reject");
    });
    w.Press("PlotLpt");
    EXPECT_EQ(offered, pdf);
}

TEST(PrintSimulated, AGammaAcquisitionPrintsAsOnePageWithItsFacts) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a print queue would get the page";
    QTemporaryDir dir;
    auto window = makeMainWindow(MakeSimulatedTransport("gamma"));
    window->show();
    auto find = [&](const char* name) { return window->findChild<QWidget*>(QString::fromLatin1(name)); };
    auto press = [&](const char* name) { QTest::mouseClick(find(name), Qt::LeftButton); };
    press("McaOpen");
    // The answer is queued before Button10 opens the set-up dialog, which then returns with a
    // preset real time of 1.5.
    AnswerNextDialog([&](QWidget* dialog) {
        auto* preset = dialog->findChild<QLineEdit*>(QStringLiteral("PresetRT"));
        preset->selectAll();
        QTest::keyClicks(preset, QStringLiteral("1.5"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
    });
    press("Button10");
    press("McaStart");
    auto* timer = window->findChild<QTimer*>(QStringLiteral("Timer1"));
    // Timer1 runs while the acquisition is going and stops when the preset time ends. The test
    // waits up to 10 s for that.
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 10000);

    const QString pdf = dir.filePath(QStringLiteral("gamma.pdf"));
    ChoosePdf(pdf);
    press("PlotLpt");
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\n"))));
    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    const int year = QDate::currentDate().year();
    EXPECT_TRUE(text.contains(QStringLiteral("%1 /").arg(year))) << "acquisition date";
    EXPECT_TRUE(text.contains(QStringLiteral("1.5"))) << "real time";
    // The page is rendered only so it can be saved for a person to look at.
    Render(pdf, QStringLiteral("gamma_report_page"));
}

TEST_F(PrintWindow, TheHardCopyIsDarkOnWhiteAndTheWindowComesBackDark) {
    QWidget* plot = w.Find<QWidget>("PaintBox1");
    w.Press("LogDisp");
    // The scale is recorded before printing so the test can show that the print leaves it
    // unchanged.
    const int scale = Main().Model().Display().LogScale;
    const QString pdf = Path("window.pdf");
    ChoosePdf(pdf);
    w.Press("PrintSpec");
    ASSERT_TRUE(QFileInfo::exists(pdf));

    const QImage page = Render(pdf, QStringLiteral("hard_copy_page"));
    const PageMap map = MapOf(Printer());
    // The window at its size, in proportion to the printer's resolution, shrunk to the page.
    QWidget* main = w.window.get();
    // dots is printer pixels per screen pixel, and fit shrinks the window to the page if needed.
    // For example, 1200 dpi over 96 dpi gives dots = 12.5; an 800-pixel-wide window then needs
    // 10000 device pixels, so a 9000-pixel page gives fit = 0.9.
    const double dots = static_cast<double>(Printer().resolution()) / main->logicalDpiX();
    const double fit = std::min({1.0, Printer().width() / (main->width() * dots), Printer().height() / (main->height() * dots)});
    const double toPage = dots * fit;
    // The plot is white where the screen shows black, and the window's texts are printed dark.
    int white = 0, samples = 0;
    // This grid takes 13 rows by 10 columns, or 130 samples, from the plot's right side, and more
    // than 104 of them must be light.
    for (int y = 20; y < 280; y += 20)
        for (int x = 400; x < 500; x += 10) {
            // Plot coordinates, including the 18-pixel scale strip, are mapped into the main
            // window's coordinates before being scaled to the page.
            const QPoint at = plot->mapTo(main, QPoint(18 + x, y));
            white += Light(page.pixel(map.At(at.x() * toPage, at.y() * toPage)));
            ++samples;
        }
    EXPECT_GT(white, samples * 8 / 10);
    const QPoint corner = map.At(main->width() * toPage, main->height() * toPage);
    int dark = 0;
    for (int y = qRound(map.paint.top()); y < corner.y(); ++y)
        for (int x = qRound(map.paint.left()); x < corner.x(); ++x) dark += Dark(page.pixel(x, y));
    EXPECT_GT(dark, 200);
    // An 11×11 box placed 20 pixels beyond the printed window's corner must hold no dark pixel.
    EXPECT_EQ(CountNear(page, QPoint(corner.x() + 20, corner.y() + 20), 5, Dark), 0);  // nothing beyond the window

    const QImage shown = testing::Shot(plot);
    testing::SaveShot(plot, QStringLiteral("after_hard_copy"));
    // Once printing is done, the screen plot must again have a black background.
    EXPECT_EQ(shown.pixel(18 + 400, 150), qRgb(0, 0, 0));
    EXPECT_EQ(Main().Model().Display().LogScale, scale);
}

TEST_F(PrintWindow, APdfInAMissingFolderIsReportedAndNothingIsWritten) {
    const QString pdf = Path("missing/report.pdf");
    QString shown;
    ChoosePdf(pdf);
    // The error report opens once the file dialog has gone.
    QTimer::singleShot(200, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    w.Press("PlotLpt");
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Printing failed: the folder "))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("does not exist"))) << shown.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // A failed print leaves no remembered PDF name.
    EXPECT_EQ(Main().Model().Print.LastPdfName(), "");
}

TEST_F(PrintWindow, CancellingThePrinterSetUpChangesNothing) {
    const QPageLayout before = Printer().pageLayout();
    bool seen = false;
    AnswerNextDialog([&](QWidget* dialog) {
        seen = qobject_cast<QPrintDialog*>(dialog) != nullptr;
        QMetaObject::invokeMethod(dialog, "reject");
    });
    w.Find<QAction>("SetupPrint")->trigger();
    EXPECT_TRUE(seen);
    // Cancelling leaves the form still not printing to a file, and the printer keeps an equivalent
    // page layout.
    EXPECT_FALSE(Main().Model().Print.PrintToFile());
    EXPECT_TRUE(Printer().pageLayout().isEquivalentTo(before));
}

TEST(PrintJob, APrinterThatCannotStartIsAnErrorWithItsReason) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/out.pdf"));
    std::string error;
    // When the printer cannot begin a document, OnPrinter returns null and puts the reason in
    // error.
    EXPECT_EQ(QtPrintJob::OnPrinter(printer, QStringLiteral("t"), error), nullptr);
    EXPECT_NE(error.find("cannot start a document"), std::string::npos) << error;
}

TEST(PrintJob, TheTextFaceFallsBackToTheDesktopsSansSerif) {
    const QString family = QtPageCanvas::PrintedFamily("Tahoma");
    EXPECT_FALSE(family.isEmpty());
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        EXPECT_NE(family, QStringLiteral("Tahoma"));
    }
    // Records the face chosen for Tahoma and the family Qt actually resolves it to, which helps
    // when the picture tests differ between machines.
    std::printf("printed face for Tahoma: %s (%s)\n", family.toUtf8().constData(),
                QFontInfo(QFont(family)).family().toUtf8().constData());
}

}  // namespace
}  // namespace ztmca
