#pragma once
// A printed page over a QPainter: a printer or a PDF. Texts stay text; consecutive line-tos go
// out as one polyline, so a trace of thousands of rows is one path on the page.
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include "graphics/page_canvas.h"

namespace ztmca {

class QtPageCanvas final : public PageCanvas {
public:
    QtPageCanvas(QPainter& painter, int width, int height);

    // Draws what is still pending; the page is complete after it.
    void Flush();

    int PageWidth() const override { return width_; }
    int PageHeight() const override { return height_; }
    void SetPen(Colour colour, int width, PenStyle style, PenMode mode) override;
    void SetPenColour(Colour colour) override;
    void SetBrush(Colour colour, BrushStyle style) override;
    void SetFont(const FontSpec& font) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void TextOut(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;

    // The family a face is printed with: the face itself where installed, else the desktop's
    // sans-serif face.
    static QString PrintedFamily(const std::string& face);

private:
    QPainter& painter_;
    int width_, height_;
    QPen pen_;
    QPoint current_;
    QPolygon pending_;
    QFont font_;
    qreal ascent_ = 0;
    int escapement_ = 0;
};

}  // namespace ztmca
