#pragma once
// The look of the former controls, in Qt terms: colours given as numbers
// (red + 256 x green + 65536 x blue), system colours, font names of the
// design mapped to installed fonts, twips, and a control's own visibility.
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace platform {

// A colour number: red + 256 x green + 65536 x blue (255 is red).
constexpr int32_t rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
QColor vbColor(int32_t number);
int32_t vbNumber(const QColor &c);

// Colours the design takes from the desktop rather than naming them.
enum class SystemColour { ApplicationWorkspace, WindowBackground, WindowText, ButtonFace };
QColor systemColour(SystemColour which);

// Font of the design (a Windows family name, a size in points) as an
// installed font: Arial and MS Sans Serif become sans-serif faces, Times New
// Roman a serif one, Courier New a monospace one, Comic Sans MS Comic Neue.
QString fontFamily(const QString &designFamily);
QFont vbFont(const QString &designFamily, double points, bool bold = false, bool italic = false,
             bool underline = false);

// The control's own "visible" flag: true while it is not hidden, even when
// its container is (QWidget::isVisible() is false under a hidden parent).
inline bool visible(const QWidget *w) { return w && !w->isHidden(); }

// Sizes and places are in twips (1440 an inch); 15 twips a pixel at 96 dpi.
struct Twips {
    double perPixel = 15.0;
    // Half-way values go to the even pixel.
    int px(double twips) const;
    double twips(int px) const { return px * perPixel; }
};

} // namespace platform
