#include "ui/window_font.h"

namespace ztmca {

QFont WindowFont(bool bold) {
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setStretch(QFont::SemiCondensed);  // a condensed face also where that family is missing
    font.setPixelSize(10);
    font.setBold(bold);
    return font;
}

void ApplyWindowFont(QWidget& window, bool bold) {
    const QFont font = WindowFont(bold);
    window.setFont(font);
    for (QWidget* widget : window.findChildren<QWidget*>()) widget->setFont(font);
}

}  // namespace ztmca
