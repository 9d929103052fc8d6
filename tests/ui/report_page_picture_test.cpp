// The report page as the printer's face draws it: no text of the page runs into another, also
// where the printed face is wider than the design's and the desktop writes long dates.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "print/report_plot.h"
#include "ui/qt_page_canvas.h"

namespace ztmca {
namespace {

// A drawn text and the rectangle it covers in page pixels.
struct PlacedText {
    std::string text;
    QRectF box;
};

// Draws through the printer's canvas and keeps where each text lies on the page.
class MeasuredPage final : public PageCanvas {
public:
    // Forwards every call to the real page unchanged, so the picture is the one the printer would
    // get, and only adds the record of texts.
    explicit MeasuredPage(QtPageCanvas& page) : page_(page) {}
    std::vector<PlacedText> texts;

    int PageWidth() const override { return page_.PageWidth(); }
    int PageHeight() const override { return page_.PageHeight(); }
    void SetPen(Colour colour, int width, PenStyle style, PenMode mode) override { page_.SetPen(colour, width, style, mode); }
    void SetPenColour(Colour colour) override { page_.SetPenColour(colour); }
    void SetBrush(Colour colour, BrushStyle style) override { page_.SetBrush(colour, style); }
    // The font is kept because TextOut needs its height and escapement for the box.
    void SetFont(const FontSpec& font) override {
        font_ = font;
        page_.SetFont(font);
    }
    void MoveTo(int x, int y) override { page_.MoveTo(x, y); }
    void LineTo(int x, int y) override { page_.LineTo(x, y); }
    void Rectangle(int x1, int y1, int x2, int y2) override { page_.Rectangle(x1, y1, x2, y2); }
    void TextOut(int x, int y, std::string_view text) override {
        page_.TextOut(x, y, text);
        // The width comes from the real canvas, so it matches the face actually used; the box
        // height is the font's nominal height.
        const double width = page_.TextWidth(text), height = font_.Height;
        // Text running down the page stands to the left of its point, its glyphs' tops to the right.
        const QRectF box = font_.Escapement == 2700 ? QRectF(x - height, y, height, width) : QRectF(x, y, width, height);
        texts.push_back({std::string(text), box});
    }
    int TextWidth(std::string_view text) override { return page_.TextWidth(text); }

private:
    QtPageCanvas& page_;
    FontSpec font_;
};

// Every pair of recorded texts is checked, so a collision anywhere on the page fails the case.
TEST(ReportPagePicture, NoTextRunsIntoAnother) {
    struct Case {
        const char* name;
        int width, height;
        const char* date;
        const char* time;
    };
    // Page sizes in device pixels. The first case has a long weekday date to widen the header, and
    // the second has a larger page.
    const Case cases[] = {
        {"a4_300dpi", 2480, 3508, "Saturday, 12 December 2026", "21:35:02"},
        {"letter_600dpi", 5100, 6600, "12 Dec 2026", "21:35:02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(c.width, c.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The same painter and page size go to the real canvas, so coordinates match the image
        // pixels.
        QtPageCanvas printed(painter, c.width, c.height);
        MeasuredPage page(printed);
        ReportInput input;
        input.Spectrum.FileName = "a rather long spectrum file name.dat";
        SetHeaderComment(input.Spectrum.Header, "Cs-137 source, 10 cm, lead castle");
        input.Spectrum.Header.Year = 2026;
        input.Spectrum.Header.Month = 12;
        input.Spectrum.Header.Day = 12;
        input.Spectrum.Header.RealTime = 12345678;
        input.Spectrum.Header.LiveTime = 12345000;
        input.Spectrum.MemorySize = 8192;
        // The counts rise by 10 per channel, up to 81910 at channel 8191. With the log scale on,
        // the axis carries labels over several decades.
        for (int ch = 0; ch < 8192; ++ch) input.Spectrum.Counts[static_cast<std::size_t>(ch)] = ch * 10;
        input.DispStartCh = 0;
        input.DispEndCh = 8191;
        input.LogScale = true;
        input.ReportDate = c.date;
        input.ReportTime = c.time;
        DrawReportPlot(page, input);
        // The canvas is flushed before the painter ends, so everything drawn is in the image.
        printed.Flush();
        painter.end();
        // If this variable names a folder, each case's picture is saved there for inspection;
        // otherwise nothing is written.
        const QString dir = qEnvironmentVariable("ZTMCA_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            image.save(dir + QStringLiteral("/report_page_") + QString::fromLatin1(c.name) + QStringLiteral(".png"));
        }
        // More than 20 texts shows that the page was really drawn, so the overlap check below
        // cannot pass on an empty page.
        ASSERT_GT(page.texts.size(), 20u);
        for (std::size_t i = 0; i < page.texts.size(); ++i)
            for (std::size_t j = i + 1; j < page.texts.size(); ++j) {
                // An intersection with zero width or height is an edge shared by two texts, which
                // the test allows.
                const QRectF overlap = page.texts[i].box.intersected(page.texts[j].box);
                EXPECT_TRUE(overlap.width() <= 0 || overlap.height() <= 0)
                    << "'" << page.texts[i].text << "' runs into '" << page.texts[j].text << "'";
            }
    }
}

}  // namespace
}  // namespace ztmca
