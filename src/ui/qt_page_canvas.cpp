#include "ui/qt_page_canvas.h"

#include <QFontDatabase>
#include <algorithm>
#include <QFontMetricsF>
#include <QtMath>

namespace ztmca {
namespace {

QColor ToQColor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

QtPageCanvas::QtPageCanvas(QPainter& painter, int width, int height)
    : painter_(painter), width_(width), height_(height), pen_(Qt::black, 1) {
    pen_.setCapStyle(Qt::FlatCap);
    pen_.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen_);
    painter_.setBrush(Qt::NoBrush);
    pending_ << current_;
}

void QtPageCanvas::Flush() {
    if (pending_.size() > 1) painter_.drawPolyline(pending_);
    pending_.clear();
    pending_ << current_;
}

void QtPageCanvas::SetPen(Colour colour, int width, PenStyle style, PenMode) {
    // Copy is the only mode the pages use, and a painter's own.
    Flush();
    pen_.setColor(ToQColor(colour));
    pen_.setWidth(width);
    pen_.setStyle(style == PenStyle::Clear ? Qt::NoPen : Qt::SolidLine);
    painter_.setPen(pen_);
}

void QtPageCanvas::SetPenColour(Colour colour) {
    Flush();
    pen_.setColor(ToQColor(colour));
    painter_.setPen(pen_);
}

void QtPageCanvas::SetBrush(Colour colour, BrushStyle style) {
    Flush();
    painter_.setBrush(style == BrushStyle::Clear ? QBrush(Qt::NoBrush) : QBrush(ToQColor(colour)));
}

QString QtPageCanvas::PrintedFamily(const std::string& face) {
    const QString wanted = QString::fromStdString(face);
    if (QFontDatabase::hasFamily(wanted)) return wanted;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

void QtPageCanvas::SetFont(const FontSpec& font) {
    Flush();
    font_ = QFont(PrintedFamily(font.Face));
    // The height is the text cell's (ascent and descent); a pixel size names the em square.
    const int height = std::max(1, font.Height);
    font_.setPixelSize(height);
    const qreal cell = QFontMetricsF(font_, painter_.device()).height();
    if (cell > 0) font_.setPixelSize(std::max(1, qRound(height * height / cell)));
    ascent_ = QFontMetricsF(font_, painter_.device()).ascent();
    escapement_ = font.Escapement;
}

void QtPageCanvas::MoveTo(int x, int y) {
    Flush();
    current_ = QPoint(x, y);
    pending_[0] = current_;
}

void QtPageCanvas::LineTo(int x, int y) {
    current_ = QPoint(x, y);
    pending_ << current_;
}

void QtPageCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Flush();
    // As on a printer canvas, the right and bottom edges lie one pixel inside the corner given.
    painter_.drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void QtPageCanvas::TextOut(int x, int y, std::string_view text) {
    Flush();
    painter_.save();
    painter_.setFont(font_);
    painter_.setPen(Qt::black);  // texts keep the canvas's default colour, whatever the pen
    painter_.translate(x, y);
    // Escapement turns counter-clockwise; the painter's y axis points down.
    painter_.rotate(-escapement_ / 10.0);
    painter_.drawText(QPointF(0, ascent_), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    painter_.restore();
}

int QtPageCanvas::TextWidth(std::string_view text) {
    const QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return qCeil(QFontMetricsF(font_, painter_.device()).horizontalAdvance(q));
}

}  // namespace ztmca
