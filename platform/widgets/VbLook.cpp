#include "platform/widgets/VbLook.h"

#include <QApplication>
#include <QPalette>
#include <cmath>

namespace platform {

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

namespace {
struct Mapped {
    const char16_t *design;
    const char *installed;
    QFont::StyleHint kind;
};
// Each face named, not a generic alias: an alias is resolved through the font
// configuration at every size and weight first used, at start among others.
// The kind finds a like face where the named one is not installed.
constexpr Mapped Families[] = {
    {u"arial", "Liberation Sans", QFont::SansSerif},
    {u"ms sans serif", "DejaVu Sans", QFont::SansSerif},
    {u"times new roman", "Liberation Serif", QFont::Serif},
    {u"courier new", "Liberation Mono", QFont::TypeWriter},
    {u"comic sans ms", "Comic Neue", QFont::Cursive},
};

const Mapped *mapped(const QString &family) {
    for (const Mapped &m : Families)
        if (family.compare(QStringView(m.design), Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}
} // namespace

QString fontFamily(const QString &f) {
    const Mapped *m = mapped(f);
    return m ? QString::fromLatin1(m->installed) : f;
}

QFont vbFont(const QString &family, double points, bool bold, bool italic, bool underline) {
    const Mapped *m = mapped(family);
    QFont f(m ? QString::fromLatin1(m->installed) : family);
    if (m)
        f.setStyleHint(m->kind);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

int Twips::px(double twips) const { return int(std::nearbyint(twips / perPixel)); }

} // namespace platform
