// Draws the pictures of the main window (title, welcome picture, toolbar
// icons, the card's two link pictures, the help button) into the folder
// given as argument, to be built into the program: the program only loads
// them. Run at build time; nothing drawn here is stored in the repository.
#include <QGuiApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QSaveFile>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// A transparent picture of w x h pixels, drawn by `paint`.
template <class F> QImage drawn(int w, int h, F &&paint) {
    // Premultiplied ARGB is the format write() stores; the transparent fill keeps every pixel the
    // painting leaves alone transparent.
    QImage pm(w, h, QImage::Format_ARGB32_Premultiplied);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return pm;
}

// Text centred in a box, in a font of `pixels` high.
void centred(QPainter &p, const QRectF &box, const QString &text, const char *family, int pixels, const QColor &colour,
             bool bold, bool italic = false) {
    // Size in pixels rather than points keeps the text height independent of screen resolution;
    // when the family is missing, Qt's font matching picks another.
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

QImage title() {
    return drawn(600, 120, [&](QPainter &p) {
        QLinearGradient g(0, 0, 600, 0);
        g.setColorAt(0, QColor(0, 70, 60));
        g.setColorAt(1, QColor(70, 150, 130));
        p.fillRect(QRect(0, 0, 600, 120), g);
        centred(p, QRectF(0, 0, 600, 120), QStringLiteral("Quorvel"), "Liberation Serif", 78, QColor(255, 255, 200),
                true, true);
    });
}

// A closed outline through the points.
QPainterPath outline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

// Two overlapping bars a third of `size` thick; simplified() merges them into one outline, since
// the path's default odd-even fill would leave the shared centre square empty. Size 24 gives
// 8-pixel bars.
void cross(QPainter &p, QPointF c, double size, const QColor &colour) {
    const double a = size / 3;
    QPainterPath path;
    path.addRect(c.x() - a / 2, c.y() - size / 2, a, size);
    path.addRect(c.x() - size / 2, c.y() - a / 2, size, a);
    p.fillPath(path.simplified(), colour);
}

// Every measure follows r's width: for agenda's 52-wide box the pen is 1.3, the corner radius
// about 3.7 and the head 12.5 high, leaving four rows 9.375 high below it.
void calendar(QPainter &p, QRectF r, const QColor &head) {
    p.setPen(QPen(QColor(60, 60, 60), r.width() / 40));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, r.width() / 14, r.width() / 14);
    const QRectF top(r.left(), r.top(), r.width(), r.height() / 4);
    p.setBrush(head);
    p.drawRoundedRect(top, r.width() / 14, r.width() / 14);
    p.setPen(QPen(QColor(150, 150, 150), r.width() / 60));
    for (int i = 1; i < 4; ++i) {
        const double y = top.bottom() + i * (r.bottom() - top.bottom()) / 4;
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
        const double x = r.left() + i * r.width() / 4;
        p.drawLine(QPointF(x, top.bottom() + 3), QPointF(x, r.bottom() - 3));
    }
}

QImage welcome() {
    return drawn(1011, 315, [&](QPainter &p) {
        QLinearGradient sky(0, 0, 0, 315);
        sky.setColorAt(0, QColor(214, 232, 240));
        sky.setColorAt(1, QColor(250, 246, 228));
        p.fillRect(QRect(0, 0, 1011, 315), sky);
        // A waiting room seen as a calendar, a case and a cross.
        calendar(p, QRectF(90, 60, 200, 190), QColor(48, 126, 173));
        // The handle is outlined only and drawn after the case, so just its line shows over the
        // case's top between y 120 and 130.
        p.setPen(QPen(QColor(80, 50, 20), 6));
        p.setBrush(QColor(150, 95, 45));
        p.drawRoundedRect(QRectF(720, 120, 220, 140), 16, 16);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(790, 90, 80, 40), 10, 10);
        cross(p, QPointF(830, 190), 70, QColor(255, 255, 255));
        cross(p, QPointF(505, 150), 120, QColor(0, 130, 90));
        centred(p, QRectF(0, 255, 1011, 50), QStringLiteral("Gestion de la visite médicale"), "Liberation Serif", 34,
                QColor(60, 60, 60), false, true);
    });
}

QImage link(const QString &text, const QColor &colour) {
    return drawn(180, 45, [&](QPainter &p) {
        QLinearGradient g(0, 0, 0, 45);
        g.setColorAt(0, colour.lighter(140));
        g.setColorAt(1, colour);
        p.setPen(QPen(colour.darker(150), 2));
        p.setBrush(g);
        // The border is inset by 1 so the 2-pixel pen is not cut at the picture's edges.
        p.drawRoundedRect(QRectF(1, 1, 178, 43), 10, 10);
        centred(p, QRectF(0, 0, 180, 45), text, "Liberation Sans", 26, Qt::white, true);
    });
}

QImage help() {
    return drawn(64, 64, [&](QPainter &p) {
        // The gradient's centre lies above and left of the disc's centre (32, 32), which puts the
        // light part there.
        QRadialGradient g(24, 22, 40);
        g.setColorAt(0, QColor(120, 180, 255));
        g.setColorAt(1, QColor(20, 70, 160));
        p.setPen(QPen(QColor(10, 40, 110), 2));
        p.setBrush(g);
        p.drawEllipse(QRectF(4, 4, 56, 56));
        centred(p, QRectF(0, 0, 64, 64), QStringLiteral("?"), "Liberation Serif", 44, Qt::white, true);
    });
}

// A badge in the lower right corner, spanning 38 to 62 of the 64 pixels; newDoctor and
// newLaboratory draw it last so it lies on top.
void plus(QPainter &p) { cross(p, QPointF(50, 50), 24, QColor(0, 150, 0)); }

QImage newDoctor() {
    return drawn(64, 64, [&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 90, 160));
        p.drawEllipse(QRectF(18, 6, 22, 22));
        QPainterPath body;
        body.addRoundedRect(QRectF(8, 30, 42, 30), 12, 12);
        p.fillPath(body, QColor(250, 250, 250));
        p.setPen(QPen(QColor(40, 90, 160), 2));
        p.drawPath(body);
        cross(p, QPointF(29, 44), 12, QColor(200, 0, 0));
        plus(p);
    });
}

QImage newLaboratory() {
    return drawn(64, 64, [&](QPainter &p) {
        const QPainterPath flask = outline({{22, 6}, {36, 6}, {36, 24}, {52, 56}, {6, 56}, {22, 24}});
        p.fillPath(flask, QColor(235, 245, 250));
        // The liquid's top corners (14, 40) and (44, 40) lie on the flask's sloping walls, which
        // run from x 22 and 36 at y 24 to 6 and 52 at y 56, so the liquid fills the flask's width
        // exactly.
        p.fillPath(outline({{14, 40}, {44, 40}, {52, 56}, {6, 56}}), QColor(60, 170, 220));
        p.setPen(QPen(QColor(50, 50, 90), 2.5));
        p.drawPath(flask);
        plus(p);
    });
}

QImage agenda() {
    return drawn(64, 64, [&](QPainter &p) {
        calendar(p, QRectF(6, 8, 52, 50), QColor(200, 40, 40));
    });
}

QImage quit() {
    return drawn(64, 64, [&](QPainter &p) {
        p.setPen(QPen(QColor(90, 60, 30), 2.5));
        p.setBrush(QColor(170, 110, 60));
        p.drawRect(QRectF(8, 6, 30, 52));
        p.setBrush(QColor(250, 220, 120));
        p.drawEllipse(QRectF(30, 30, 4, 4));
        p.setPen(QPen(QColor(120, 0, 0), 1.5));
        p.setBrush(QColor(220, 40, 40));
        p.drawPath(outline({{34, 26}, {48, 26}, {48, 18}, {60, 32}, {48, 46}, {48, 38}, {34, 38}}));
    });
}

// A picture as its pixels, which the program shows as they lie in it, with
// nothing to decode or copy: "<w><h>" as two 32-bit numbers, then the
// premultiplied 32-bit pixels row by row (transparent corners kept).
bool write(const QString &dir, const QString &file, const QImage &image) {
    QSaveFile out(QDir(dir).filePath(file));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // A 64 x 64 picture gives 8 header bytes plus 64 rows of 256, 16392 in all. Only width * 4
    // bytes of each scan line are written, the loop stops at the first short write, and without
    // commit() the target file stays as it was.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const quint32 size[2] = {quint32(pixels.width()), quint32(pixels.height())};
    bool ok = out.write(reinterpret_cast<const char *>(size), sizeof size) == sizeof size;
    for (int y = 0; ok && y < pixels.height(); ++y)
        ok = out.write(reinterpret_cast<const char *>(pixels.constScanLine(y)), pixels.width() * 4) == pixels.width() * 4;
    return ok && out.commit();
}

} // namespace

int main(int argc, char **argv) {
    // Must be set before QGuiApplication is built, since the platform plugin is picked then; a GUI
    // application, unlike make_icons' QCoreApplication, is needed to draw text.
    qputenv("QT_QPA_PLATFORM", "offscreen"); // fonts without a display
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <folder>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "make_pictures: cannot create %s\n", argv[1]);
        return 1;
    }
    const std::vector<std::pair<const char *, std::function<QImage()>>> pictures = {
        {"title.pixels", title},
        {"welcome.pixels", welcome},
        {"web.pixels", [] { return link(QStringLiteral("www"), QColor(30, 110, 190)); }},
        {"mail.pixels", [] { return link(QStringLiteral("@ mail"), QColor(200, 120, 20)); }},
        {"help.pixels", help},
        {"new-doctor.pixels", newDoctor},
        {"new-laboratory.pixels", newLaboratory},
        {"agenda.pixels", agenda},
        {"quit.pixels", quit},
    };
    // The first picture that cannot be written ends the run with code 1.
    for (const auto &[file, draw] : pictures)
        if (!write(dir, QString::fromLatin1(file), draw())) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", file);
            return 1;
        }
    return 0;
}
