/*
 * Lays out a doctor's monthly recap in twips, using the target device's own font metrics, and then
 * paints it. layoutRecap builds a RecapLayout. The first page holds the title and its four-rule
 * box, the doctor's line and the grey band. The list lines follow and break onto new pages as
 * needed, and the footer comes last. drawRecapPage turns twips back into device pixels through the
 * device's logical dpi. printRecap lays out once, opens a painter, and asks the device for a new
 * page between layout pages.
 */
#include "labo/core/absences/Recap.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace labo::absences {

namespace {

const QString Title = QStringLiteral("RECAPITULATIF des RENDEZ-VOUS");
constexpr double HeaderLeft = 400; // the title's lines start here
constexpr double ListLeft = 3000;
constexpr double FooterAbove = 200; // the footer's top, above the printable bottom
// Eight dots of the 600-dpi printers the recap was drawn for.
constexpr double PenWidth = 8 * TwipsPerInch / 600;
const QColor Band(200, 200, 200);

QFont arial(double points, bool bold, bool underline = false) {
    QFont f;
    // Arial where it is installed, else the face made to its measures.
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

// Measures in the device's own fonts, answers in twips.
class Measure {
public:
    // Twips per device pixel: at 96 dpi, 1440 / 96 = 15. The max guards against a device that
    // reports zero dpi.
    explicit Measure(const QPaintDevice &d)
        : device_(d), perPixel_(TwipsPerInch / std::max(1, d.logicalDpiX())),
          perPixelY_(TwipsPerInch / std::max(1, d.logicalDpiY())) {}
    double width(const QFont &f, const QString &text) const {
        return QFontMetricsF(f, &device_).horizontalAdvance(text) * perPixel_;
    }
    double line(const QFont &f) const { return QFontMetricsF(f, &device_).lineSpacing() * perPixelY_; }
    // A device 794 pixels wide at 96 dpi gives 794 * 15 = 11910 twips.
    QSizeF page() const { return {device_.width() * perPixel_, device_.height() * perPixelY_}; }

private:
    const QPaintDevice &device_;
    double perPixel_, perPixelY_;
};

} // namespace

QString printedOn(const QString &date, const QString &time) {
    return QStringLiteral("Imprimé le ") + date + QStringLiteral(" à ") + time;
}

// The lowest point reached by any text (its top plus its line height), rule end or band; 0 for an
// empty page.
double RecapPage::bottom() const {
    double b = 0;
    for (const RecapText &t : texts)
        b = std::max(b, t.at.y() + t.height);
    for (const QLineF &l : rules)
        b = std::max({b, l.y1(), l.y2()});
    for (const QRectF &r : bands)
        b = std::max(b, r.bottom());
    return b;
}

RecapLayout layoutRecap(const QPaintDevice &device, const MonthRecap &recap) {
    const Measure m(device);
    RecapLayout out;
    out.page = m.page();
    out.penWidth = PenWidth;
    const double W = out.page.width(), H = out.page.height();
    out.pages.emplace_back();
    // Appends to whichever page is last at call time and returns the text's width, so texts can be
    // chained along one line.
    const auto put = [&](const QFont &f, const QString &text, double x, double y) {
        out.pages.back().texts.push_back({QPointF(x, y), f, text, m.line(f)});
        return m.width(f, text);
    };

    const QFont titleFont = arial(14, true);
    const double lh14 = m.line(titleFont);
    double y = lh14; // one empty line

    // The title, centred, in its box.
    const double width = m.width(titleFont, Title);
    // Measured from HeaderLeft, which put adds back. Example: W = 11000 and width = 5000 give x =
    // 2600, so the title spans 3000 to 8000 and is centred.
    const double x = (W - width) / 2 - HeaderLeft; // from the header's left
    put(titleFont, Title, HeaderLeft + x, y);
    // With the example, R = 7800 and L = 2400 from the header, so the box runs from 2800 to 8200,
    // 200 twips beyond each end of the title. It goes from 50 twips above the text's top to 400
    // below, in whole twips.
    const double T = std::round(y), R = std::round(x + width + 200), L = std::round(R - width - 400);
    const auto at = [](double x, double y) { return QPointF(HeaderLeft + x, y); };
    out.pages.back().rules = {QLineF(at(R, T + 400), at(L, T + 400)), QLineF(at(R, T - 50), at(L, T - 50)),
                              QLineF(at(R, T - 50), at(R, T + 400)), QLineF(at(L, T - 50), at(L, T + 400))};
    y += 4 * lh14; // the first ends the title's line

    // The doctor's line, three fonts on one line.
    const QFont nameFont = arial(12, true, true), monthFont = arial(12, true), countFont = arial(10, false);
    double cx = HeaderLeft;
    cx += put(nameFont, recap.doctor, cx, y);
    cx += put(monthFont, QStringLiteral("   -   mois de ") + recap.month + QStringLiteral("  ") + recap.year, cx, y);
    put(countFont, QStringLiteral("          ") + QString::number(recap.lines.size()) + QStringLiteral(" laboratoire(s)"),
        cx, y);
    // The tallest of the three fonts sets the line's height.
    y += std::max({m.line(nameFont), m.line(monthFont), m.line(countFont)});

    // The max keeps the band's right edge from falling left of its start on a page narrower than
    // HeaderLeft.
    out.pages.back().bands.push_back(QRectF(QPointF(HeaderLeft, y + 100), QPointF(std::max(W, HeaderLeft), y + 300)));

    // The list, running on to further pages.
    const double lh10 = m.line(countFont);
    y += 3 * lh10;
    for (const QString &l : recap.lines) {
        // On a fresh page y is 0, so a line taller than the page is still placed rather than
        // opening empty pages. Example: with H = 15000 and lh10 = 230, a line due at 14800 would
        // end at 15030 and goes to a new page at 0.
        if (y + lh10 > H && y > 0) {
            out.pages.emplace_back();
            y = 0;
        }
        put(countFont, l, ListLeft, y);
        y += lh10;
    }

    const double footer = H - FooterAbove;
    // A page whose content reaches below the footer's top pushes the footer onto a page of its
    // own, at the same height.
    if (out.pages.back().bottom() > footer)
        out.pages.emplace_back();
    put(arial(8, false), recap.printedOn, HeaderLeft, footer);
    return out;
}

void drawRecapPage(QPainter &p, const RecapLayout &layout, size_t page) {
    const QPaintDevice &d = *p.device();
    // Pixels per twip, the inverse of Measure's factor.
    const double sx = d.logicalDpiX() / TwipsPerInch, sy = d.logicalDpiY() / TwipsPerInch;
    const auto px = [&](QPointF t) { return QPointF(t.x() * sx, t.y() * sy); };
    const RecapPage &pg = layout.pages.at(page);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const QRectF &r : pg.bands)
        p.fillRect(QRectF(px(r.topLeft()), px(r.bottomRight())), Band);
    // PenWidth is 8 * 1440 / 600 = 19.2 twips, which is 1.28 pixels at 96 dpi; it is never thinner
    // than one pixel.
    p.setPen(QPen(Qt::black, std::max(1.0, layout.penWidth * sx), Qt::SolidLine, Qt::SquareCap));
    for (const QLineF &l : pg.rules)
        p.drawLine(px(l.p1()), px(l.p2()));
    for (const RecapText &t : pg.texts) {
        p.setFont(t.font);
        const QPointF top = px(t.at);
        // Texts are stored by their top, but drawText takes a baseline, so the font's ascent on
        // this device is added.
        p.drawText(QPointF(top.x(), top.y() + QFontMetricsF(t.font, &d).ascent()), t.text);
    }
    p.restore();
}

bool printRecap(QPagedPaintDevice &device, const MonthRecap &recap) {
    const RecapLayout layout = layoutRecap(device, recap);
    QPainter p;
    if (!p.begin(&device))
        return false;
    for (size_t i = 0; i < layout.pages.size(); ++i) {
        // Only later pages need newPage. On failure the painter is ended before returning.
        if (i > 0 && !device.newPage()) {
            p.end();
            return false;
        }
        drawRecapPage(p, layout, i);
    }
    // A failure while finishing the output also yields false.
    return p.end();
}

} // namespace labo::absences
