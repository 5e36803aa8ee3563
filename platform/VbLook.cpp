/*
 * Turns colour numbers, font family names and twip measures into Qt colours, fonts and pixels.
 * Negative colour numbers are mapped to a role of the application palette through systemColour.
 */
#include "platform/VbLook.h"

#include <QApplication>
#include <QPalette>
#include <cmath>

namespace platform {

// A non-negative number holds red in its low byte, green in the next and blue in the third, so
// 0x0000FF gives QColor(255, 0, 0). A negative one is decided by its low byte alone: 0x80000005
// gives the window background, and any byte not listed gives the button face.
QColor vbColor(int32_t n) {
    if (n < 0) // system colour numbers have the high bit set
        switch (n & 0xFF) {
        case 0x05: return systemColour(SystemColour::WindowBackground);
        case 0x08: return systemColour(SystemColour::WindowText);
        case 0x0C: return systemColour(SystemColour::ApplicationWorkspace);
        default: return systemColour(SystemColour::ButtonFace);
        }
    return QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF);
}

int32_t vbNumber(const QColor &c) { return rgb(c.red(), c.green(), c.blue()); }

QColor systemColour(SystemColour which) {
    const QPalette p = QApplication::palette();
    switch (which) {
    case SystemColour::ApplicationWorkspace: return p.color(QPalette::Mid);
    case SystemColour::WindowBackground: return p.color(QPalette::Base);
    case SystemColour::WindowText: return p.color(QPalette::Text);
    case SystemColour::ButtonFace: break;
    }
    return p.color(QPalette::Button);
}

// Compared without regard to case; a family not listed is returned unchanged, with its own case.
QString fontFamily(const QString &f) {
    const QString k = f.toLower();
    if (k == u"arial")
        return QStringLiteral("Liberation Sans");
    if (k == u"ms sans serif")
        return QStringLiteral("Sans");
    if (k == u"times new roman")
        return QStringLiteral("Liberation Serif");
    if (k == u"courier new")
        return QStringLiteral("Liberation Mono");
    if (k == u"comic sans ms")
        return QStringLiteral("Comic Neue");
    return f;
}

QFont vbFont(const QString &family, double points, bool bold, bool italic, bool underline) {
    QFont f(fontFamily(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

// Rounds to the nearest whole pixel; with perPixel at 15, for example, 2415 twips give 161 pixels.
int Twips::px(double twips) const { return int(std::nearbyint(twips / perPixel)); }

} // namespace platform
