// Draws the pictures of the menu bar, one icon file per name the menu uses,
// into the folder given as argument. Run at build time; nothing drawn here
// is stored in the repository.
#include "labo/window/MenuTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// Every icon is drawn on a square of this many pixels, and the coordinates in the drawing
// functions below assume 32 by 32.
constexpr int kSize = 32;
const QColor ink(40, 40, 40);

// Round caps and joins keep the ends and corners of short strokes soft at this size; the width is
// 1.5 unless given.
QPen pen(const QColor &c, qreal w = 1.5) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Draws a sheet with its top-right corner cut off by `fold` pixels and the cut triangle shaded;
// for paragraph's sheet (6.5, 3.5, 19 x 25) the cut runs from (18.5, 3.5) to (25.5, 10.5).
void page(QPainter &p, QRectF r) {
    QPainterPath path;
    const qreal fold = 7;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(pen(ink));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.setBrush(QColor(220, 220, 220));
    p.drawPolygon(QPolygonF{{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold},
                            {r.right(), r.top() + fold}});
}

// Draws n strokes `step` apart from y0, each odd-numbered one ending 4 pixels short; paragraph's
// five strokes, from y 11 to 25, end alternately at x 22 and 18.
void lines(QPainter &p, qreal x0, qreal x1, qreal y0, int n, qreal step, const QColor &c) {
    p.setPen(pen(c, 2));
    for (int i = 0; i < n; ++i)
        p.drawLine(QPointF(x0, y0 + i * step), QPointF(x1 - (i % 2) * 4, y0 + i * step));
}

// The dividers split the 25-wide body into four columns (x 9.75, 16 and 22.25) and the 17 pixels
// below the band into three rows; the rings come last so they lie over the band's top edge.
void calendar(QPainter &p) {
    p.setPen(pen(ink));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3.5, 5.5, 25, 23), 2, 2);
    p.setBrush(QColor(40, 90, 180));
    p.drawRect(QRectF(3.5, 5.5, 25, 6));
    p.setPen(pen(QColor(150, 150, 150), 1));
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(3.5 + i * 6.25, 11.5), QPointF(3.5 + i * 6.25, 28.5));
    for (int i = 1; i < 3; ++i)
        p.drawLine(QPointF(3.5, 11.5 + i * 5.7), QPointF(28.5, 11.5 + i * 5.7));
    p.setPen(pen(ink, 2));
    p.drawLine(QPointF(10, 3), QPointF(10, 8));
    p.drawLine(QPointF(22, 3), QPointF(22, 8));
}

void save(QPainter &p) {
    p.setPen(pen(QColor(20, 40, 90)));
    p.setBrush(QColor(50, 90, 170));
    QPainterPath body;
    body.moveTo(4, 4);
    body.lineTo(24, 4);
    body.lineTo(28, 8);
    body.lineTo(28, 28);
    body.lineTo(4, 28);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(9, 4, 13, 8));
    p.setBrush(QColor(50, 90, 170));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(17, 5.5, 3, 5));
    p.setPen(pen(QColor(20, 40, 90)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 16, 16, 12));
    lines(p, 10.5, 21.5, 20, 2, 4, QColor(160, 160, 160));
}

// After translate and rotate the capsule is laid out around (0, 0) and shows at 45 degrees. Each
// half is filled through its own clip rectangle, 12 high so the 11-high capsule is not cut, then
// clipping is turned off for the outline and seam. Nothing is reset because write() gives each
// drawing a new painter.
void med(QPainter &p) {
    p.translate(16, 16);
    p.rotate(-45);
    const QRectF r(-12, -5.5, 24, 11);
    QPainterPath capsule;
    capsule.addRoundedRect(r, 5.5, 5.5);
    p.setPen(Qt::NoPen);
    p.setClipRect(QRectF(-12, -6, 12, 12));
    p.setBrush(QColor(210, 40, 40));
    p.drawPath(capsule);
    p.setClipRect(QRectF(0, -6, 12, 12));
    p.setBrush(QColor(245, 245, 245));
    p.drawPath(capsule);
    p.setClipping(false);
    p.setPen(pen(ink));
    p.setBrush(Qt::NoBrush);
    p.drawPath(capsule);
    p.drawLine(QPointF(0, -5.5), QPointF(0, 5.5));
}

// Each stroke is drawn twice, 8 wide and then 5 wide on top, leaving a 1.5-pixel darker border on
// each side.
void remove(QPainter &p) {
    p.setPen(pen(QColor(120, 0, 0), 8));
    p.drawLine(QPointF(7, 7), QPointF(25, 25));
    p.drawLine(QPointF(25, 7), QPointF(7, 25));
    p.setPen(pen(QColor(225, 40, 40), 5));
    p.drawLine(QPointF(7, 7), QPointF(25, 25));
    p.drawLine(QPointF(25, 7), QPointF(7, 25));
}

// QPainterPath::arcTo takes degrees while drawArc takes sixteenths of a degree, hence 180 * 16 for
// the band lines; the top ellipse is drawn last and hides the body's open upper edge.
void database(QPainter &p) {
    const QColor side(150, 40, 40), top(205, 80, 70);
    p.setPen(pen(QColor(90, 20, 20)));
    p.setBrush(side);
    QPainterPath body;
    body.moveTo(5, 8);
    body.lineTo(5, 24);
    body.arcTo(QRectF(5, 20, 22, 8), 180, 180);
    body.lineTo(27, 8);
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(5, 10, 22, 8), 180 * 16, 180 * 16);
    p.drawArc(QRectF(5, 15, 22, 8), 180 * 16, 180 * 16);
    p.setBrush(top);
    p.drawEllipse(QRectF(5, 4, 22, 8));
}

// One open stroke with no fill; each arcTo joins the current point to its arc's start with a line,
// so the whole clip stays one path.
void attach(QPainter &p) {
    QPainterPath clip;
    clip.moveTo(20, 9);
    clip.lineTo(20, 22);
    clip.arcTo(QRectF(12, 18, 8, 8), 0, -180);
    clip.lineTo(12, 7);
    clip.arcTo(QRectF(12, 3, 11, 8), 180, -180);
    clip.lineTo(23, 24);
    clip.arcTo(QRectF(9, 17, 14, 12), 0, -180);
    clip.lineTo(9, 12);
    p.setPen(pen(QColor(90, 90, 100), 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clip);
}

void paragraph(QPainter &p) {
    page(p, QRectF(6.5, 3.5, 19, 25));
    lines(p, 10, 22, 11, 5, 3.5, QColor(40, 110, 60));
}

// The ribbon goes first so the seal disc covers its upper end as well as the sheet's lower right
// corner.
void certificate(QPainter &p) {
    page(p, QRectF(4.5, 3.5, 23, 19));
    lines(p, 8, 21, 10, 3, 3.5, QColor(120, 120, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 180));
    p.drawPolygon(QPolygonF{{18, 24}, {16, 30}, {19.5, 28.5}, {21.5, 31}, {23, 24}});
    p.setPen(pen(QColor(120, 20, 20)));
    p.setBrush(QColor(215, 50, 50));
    p.drawEllipse(QPointF(21, 22), 5, 5);
}

void data(QPainter &p) { calendar(p); }

// The same calendar as data.ico, with a cross over its lower right cells.
void report(QPainter &p) {
    calendar(p);
    p.setPen(pen(QColor(210, 30, 30), 2.5));
    p.drawLine(QPointF(17, 16), QPointF(26, 26));
    p.drawLine(QPointF(26, 16), QPointF(17, 26));
}

// united() merges body and tail into one outline, so the stroke does not cross the body where the
// tail joins.
void bubble(QPainter &p) {
    QPainterPath b;
    b.addRoundedRect(QRectF(3, 4, 26, 18), 7, 7);
    QPainterPath tail;
    tail.moveTo(9, 20);
    tail.lineTo(7, 29);
    tail.lineTo(16, 21);
    p.setPen(pen(QColor(130, 100, 0)));
    p.setBrush(QColor(255, 220, 80));
    p.drawPath(b.united(tail));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(130, 100, 0));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(10 + i * 6, 13), 1.8, 1.8);
}

// The discs have alpha 220, so their colours blend where they overlap.
void colour(QPainter &p) {
    p.setPen(pen(ink, 1));
    const QColor cs[] = {QColor(230, 40, 40, 220), QColor(40, 180, 60, 220), QColor(40, 90, 230, 220)};
    const QPointF at[] = {{12, 11}, {20, 11}, {16, 19}};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(cs[i]);
        p.drawEllipse(at[i], 8, 8);
    }
}

// The handle goes first so the lens covers its inner end: on the diagonal the lens edge lies at
// about 13 + 9 / sqrt 2 = 19.4, just past the handle's start at 19.
void find(QPainter &p) {
    p.setPen(pen(QColor(70, 50, 30), 5));
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
    p.setPen(pen(ink, 2.5));
    p.setBrush(QColor(190, 225, 250));
    p.drawEllipse(QPointF(13, 13), 9, 9);
}

void home(QPainter &p) {
    p.setPen(pen(QColor(120, 40, 20), 2));
    p.setBrush(QColor(210, 70, 40));
    p.drawPolygon(QPolygonF{{16, 3}, {30, 15}, {2, 15}});
    p.setPen(pen(ink));
    p.setBrush(QColor(245, 235, 200));
    p.drawRect(QRectF(6, 15, 20, 14));
    p.setBrush(QColor(120, 80, 40));
    p.drawRect(QRectF(13.5, 20, 5, 9));
}

void book(QPainter &p) {
    p.setPen(pen(QColor(20, 40, 90)));
    p.setBrush(QColor(245, 245, 235));
    p.drawRect(QRectF(8, 5, 19, 23));
    p.setBrush(QColor(50, 90, 170));
    p.drawRect(QRectF(5, 3, 19, 23));
    p.setBrush(QColor(30, 60, 130));
    p.drawRect(QRectF(5, 3, 4, 23));
    p.setPen(pen(Qt::white, 2));
    p.drawLine(QPointF(12, 9), QPointF(21, 9));
    p.drawLine(QPointF(12, 13), QPointF(19, 13));
}

void info(QPainter &p) {
    p.setPen(pen(QColor(20, 50, 120)));
    p.setBrush(QColor(50, 110, 200));
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 9.5), 2.3, 2.3);
    p.drawRoundedRect(QRectF(14, 13.5, 4, 11), 1.5, 1.5);
}

// Built once, on first call; keys must match the menu table's icon names exactly, case included.
const std::map<QString, std::function<void(QPainter &)>> &drawings() {
    static const std::map<QString, std::function<void(QPainter &)>> d{
        {QStringLiteral("Save.ico"), save},         {QStringLiteral("Med.ico"), med},
        {QStringLiteral("delete.ico"), remove},     {QStringLiteral("Access.ico"), database},
        {QStringLiteral("attach.ico"), attach},     {QStringLiteral("para.ico"), paragraph},
        {QStringLiteral("Certificat.ico"), certificate}, {QStringLiteral("data.ico"), data},
        {QStringLiteral("Report.ico"), report},     {QStringLiteral("bulle.ico"), bubble},
        {QStringLiteral("color.ico"), colour},      {QStringLiteral("Find.ico"), find},
        {QStringLiteral("Start.ico"), home},        {QStringLiteral("Contents.ico"), book},
        {QStringLiteral("DynamicHelp.ico"), info},
    };
    return d;
}

// The painter's block ends painting before the image is encoded. QSaveFile replaces the target
// only on commit, so a failed open, encoding or commit leaves no partial file; without the ico
// image plugin write() returns false.
bool write(const QString &dir, const QString &name, const std::function<void(QPainter &)> &draw) {
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    QSaveFile file(QDir(dir).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "ico");
    return writer.write(image) && file.commit();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv); // image format plugins
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <folder>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "make_icons: cannot create %s\n", argv[1]);
        return 1;
    }
    // Entries without an icon are skipped; a menu icon with no drawing stops the run with code 1,
    // so the menu table and drawings() must stay in step. An icon named by several entries is
    // written again each time.
    for (const labo::MenuEntry &e : labo::kMenu) {
        if (e.icon.isEmpty())
            continue;
        const QString name = e.icon.toString();
        const auto it = drawings().find(name);
        if (it == drawings().end()) {
            std::fprintf(stderr, "make_icons: no drawing for %s\n", qPrintable(name));
            return 1;
        }
        if (!write(dir, name, it->second)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
