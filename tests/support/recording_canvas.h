#pragma once
// A printed page that records what is drawn on it, with the pen, brush and font of each call.
#include <string>
#include <vector>

#include "graphics/page_canvas.h"

namespace ztmca::testing {

enum class PageOp { MoveTo, LineTo, Rectangle, TextOut };

struct PageCall {
    PageOp Op;
    int X, Y, X2 = 0, Y2 = 0;
    std::string Text;
    Colour Pen;
    int PenWidth;
    PenStyle Style;
    BrushStyle Brush;
    FontSpec Font;
};

class RecordingCanvas : public PageCanvas {
public:
    RecordingCanvas(int width, int height) : width_(width), height_(height) { calls.reserve(40000); }

    int PageWidth() const override { return width_; }
    int PageHeight() const override { return height_; }
    void SetPen(Colour colour, int width, PenStyle style, PenMode) override {
        pen_ = colour;
        penWidth_ = width;
        style_ = style;
    }
    void SetPenColour(Colour colour) override { pen_ = colour; }
    void SetBrush(Colour, BrushStyle style) override { brush_ = style; }
    void SetFont(const FontSpec& font) override { font_ = font; }
    void MoveTo(int x, int y) override { Record(PageOp::MoveTo, x, y); }
    void LineTo(int x, int y) override { Record(PageOp::LineTo, x, y); }
    void Rectangle(int x1, int y1, int x2, int y2) override {
        Record(PageOp::Rectangle, x1, y1);
        calls.back().X2 = x2;
        calls.back().Y2 = y2;
    }
    void TextOut(int x, int y, std::string_view text) override {
        Record(PageOp::TextOut, x, y);
        calls.back().Text = text;
    }

    // Each character two fifths of the font's height wide: about a narrow face's digits.
    int TextWidth(std::string_view text) override {
        int characters = 0;
        for (const char c : text)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        return characters * font_.Height * 2 / 5;
    }

    // The texts in drawing order, and the first call that drew a text.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const PageCall& c : calls)
            if (c.Op == PageOp::TextOut) out.push_back(c.Text);
        return out;
    }
    const PageCall* FindText(const std::string& text) const {
        for (const PageCall& c : calls)
            if (c.Op == PageOp::TextOut && c.Text == text) return &c;
        return nullptr;
    }
    void Clear() { calls.clear(); }

    std::vector<PageCall> calls;
    bool ended = false;
    std::size_t secondPageStart = 0;  // index of the first call on page two; 0: one page

private:
    void Record(PageOp op, int x, int y) { calls.push_back({op, x, y, 0, 0, {}, pen_, penWidth_, style_, brush_, font_}); }

    int width_, height_;
    Colour pen_ = colours::kBlack;
    int penWidth_ = 1;
    PenStyle style_ = PenStyle::Solid;
    BrushStyle brush_ = BrushStyle::Solid;
    FontSpec font_;
};

// A print job onto a recording canvas that the test keeps.
class RecordingJob : public PrintJob {
public:
    RecordingJob(RecordingCanvas& canvas, std::string endError) : canvas_(canvas), endError_(std::move(endError)) {}
    PageCanvas& Canvas() override { return canvas_; }
    bool NewPage() override {
        canvas_.secondPageStart = canvas_.calls.size();
        return true;
    }
    bool End(std::string& error) override {
        error = endError_;
        canvas_.ended = endError_.empty();
        return endError_.empty();
    }

private:
    RecordingCanvas& canvas_;
    std::string endError_;
};

}  // namespace ztmca::testing
