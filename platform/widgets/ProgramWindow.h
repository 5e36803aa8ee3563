#pragma once
// The main window of a small program, set up as designed: a fixed client
// area in twips, a close button but no minimise or maximise button, the
// design font, the program's picture as its icon, centred on the screen.
#include <QPixmap>
#include <QRect>
#include <functional>

class QPainter;
class QWidget;

namespace platform {

// A place given in twips; the small windows are not scaled.
QRect twips(int left, int top, int width, int height);

// Returns the picture, drawn by `draw` on a transparent 32 x 32 square with
// antialiasing, for the windows that also show it.
QPixmap setUpProgramWindow(QWidget *window, int widthTwips, int heightTwips,
                           const std::function<void(QPainter &)> &draw);

} // namespace platform
