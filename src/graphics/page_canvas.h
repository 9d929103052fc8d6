#pragma once
// A printed page as the report draws on it: a canvas in the printer's device pixels with a pen,
// a brush and fonts from a logical description, as a printer canvas offers them. The window layer
// implements it over its printer or a PDF; tests record the calls.
#include <string>
#include <string_view>

#include "graphics/bitmap.h"

namespace ztmca {

enum class PenStyle { Solid, Clear };
enum class PenMode { Copy };
enum class BrushStyle { Solid, Clear };

// A font as a printer takes it. Height is the cell height in device pixels; escapement and
// orientation are in tenths of a degree counter-clockwise (2700: the text runs down the page).
struct FontSpec {
    std::string Face;
    int Height = 0;
    int Escapement = 0;
    int Orientation = 0;
    int CharSet = 1;  // the default character set
};

class PageCanvas {
public:
    virtual ~PageCanvas() = default;

    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;

    virtual void SetPen(Colour colour, int width, PenStyle style, PenMode mode) = 0;
    virtual void SetPenColour(Colour colour) = 0;
    virtual void SetBrush(Colour colour, BrushStyle style) = 0;
    virtual void SetFont(const FontSpec& font) = 0;

    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // Outlined with the pen, filled with the brush.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    // (x, y) is the top-left corner of the text cell in the text's own (rotated) frame.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    // How far the text runs in the current font, in device pixels.
    virtual int TextWidth(std::string_view text) = 0;
};

// One document being printed. Dropping it before End abandons it: nothing is printed and no file
// is left behind.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual PageCanvas& Canvas() = 0;
    // Starts the next page of the document (the canvas draws on it); false when it cannot.
    virtual bool NewPage() { return false; }
    // Finishes the document; false with the reason when it could not be completed.
    virtual bool End(std::string& error) = 0;
};

}  // namespace ztmca
