#pragma once
// The font of the main window and its dialogs.
#include <QFont>
#include <QWidget>

namespace ztmca {

// The designs were drawn for a narrower font than today's desktops use: a condensed face at 10 px
// (7.5 pt on a 96 dpi screen) shows every caption whole at the design's positions.
QFont WindowFont(bool bold = false);
// Gives a window and every widget in it the font: set on each, since the desktop's own fonts for
// buttons, check boxes and the like would take precedence over the inherited one.
void ApplyWindowFont(QWidget& window, bool bold = false);

}  // namespace ztmca
