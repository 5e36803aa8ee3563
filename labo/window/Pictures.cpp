#include "labo/window/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace labo {

namespace {

// A transparent picture of w x h pixels, drawn by `paint`.
template <class F> QPixmap drawn(int w, int h, F &&paint) {
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return pm;
}

QPixmap title() {
    return drawn(600, 120, [&](QPainter &p) {
        QLinearGradient g(0, 0, 600, 0);
        g.setColorAt(0, QColor(0, 70, 60));
        g.setColorAt(1, QColor(70, 150, 130));
        p.fillRect(QRect(0, 0, 600, 120), g);
        QFont f(QStringLiteral("Liberation Serif"));
        f.setPixelSize(78);
        f.setItalic(true);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(255, 255, 200));
        p.drawText(QRect(0, 0, 600, 120), Qt::AlignCenter, QStringLiteral("Quorvel"));
    });
}

void cross(QPainter &p, QPointF c, double size, const QColor &colour) {
    const double a = size / 3;
    QPainterPath path;
    path.addRect(c.x() - a / 2, c.y() - size / 2, a, size);
    path.addRect(c.x() - size / 2, c.y() - a / 2, size, a);
    p.fillPath(path.simplified(), colour);
}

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

QPixmap welcome() {
    return drawn(1011, 315, [&](QPainter &p) {
        QLinearGradient sky(0, 0, 0, 315);
        sky.setColorAt(0, QColor(214, 232, 240));
        sky.setColorAt(1, QColor(250, 246, 228));
        p.fillRect(QRect(0, 0, 1011, 315), sky);
        // A waiting room seen as a calendar, a case and a cross.
        calendar(p, QRectF(90, 60, 200, 190), QColor(48, 126, 173));
        p.setPen(QPen(QColor(80, 50, 20), 6));
        p.setBrush(QColor(150, 95, 45));
        p.drawRoundedRect(QRectF(720, 120, 220, 140), 16, 16);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(790, 90, 80, 40), 10, 10);
        cross(p, QPointF(830, 190), 70, QColor(255, 255, 255));
        cross(p, QPointF(505, 150), 120, QColor(0, 130, 90));
        QFont f(QStringLiteral("Liberation Serif"));
        f.setPixelSize(34);
        f.setItalic(true);
        p.setFont(f);
        p.setPen(QColor(60, 60, 60));
        p.drawText(QRectF(0, 255, 1011, 50), Qt::AlignCenter,
                   QStringLiteral("Gestion de la visite médicale"));
    });
}

QPixmap link(const QString &text, const QColor &colour) {
    return drawn(180, 45, [&](QPainter &p) {
        QLinearGradient g(0, 0, 0, 45);
        g.setColorAt(0, colour.lighter(140));
        g.setColorAt(1, colour);
        p.setPen(QPen(colour.darker(150), 2));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1, 1, 178, 43), 10, 10);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 180, 45), Qt::AlignCenter, text);
    });
}

QPixmap help() {
    return drawn(64, 64, [&](QPainter &p) {
        QRadialGradient g(24, 22, 40);
        g.setColorAt(0, QColor(120, 180, 255));
        g.setColorAt(1, QColor(20, 70, 160));
        p.setPen(QPen(QColor(10, 40, 110), 2));
        p.setBrush(g);
        p.drawEllipse(QRectF(4, 4, 56, 56));
        QFont f(QStringLiteral("Liberation Serif"));
        f.setPixelSize(44);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, QStringLiteral("?"));
    });
}

void plus(QPainter &p) { cross(p, QPointF(50, 50), 24, QColor(0, 150, 0)); }

QPixmap newDoctor() {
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

QPixmap newLaboratory() {
    return drawn(64, 64, [&](QPainter &p) {
        QPainterPath flask;
        flask.moveTo(22, 6);
        flask.lineTo(36, 6);
        flask.lineTo(36, 24);
        flask.lineTo(52, 56);
        flask.lineTo(6, 56);
        flask.lineTo(22, 24);
        flask.closeSubpath();
        p.fillPath(flask, QColor(235, 245, 250));
        QPainterPath liquid;
        liquid.moveTo(14, 40);
        liquid.lineTo(44, 40);
        liquid.lineTo(52, 56);
        liquid.lineTo(6, 56);
        liquid.closeSubpath();
        p.fillPath(liquid, QColor(60, 170, 220));
        p.setPen(QPen(QColor(50, 50, 90), 2.5));
        p.drawPath(flask);
        plus(p);
    });
}

QPixmap agenda() {
    return drawn(64, 64, [&](QPainter &p) {
        calendar(p, QRectF(6, 8, 52, 50), QColor(200, 40, 40));
    });
}

QPixmap quit() {
    return drawn(64, 64, [&](QPainter &p) {
        p.setPen(QPen(QColor(90, 60, 30), 2.5));
        p.setBrush(QColor(170, 110, 60));
        p.drawRect(QRectF(8, 6, 30, 52));
        p.setBrush(QColor(250, 220, 120));
        p.drawEllipse(QRectF(30, 30, 4, 4));
        QPainterPath arrow;
        arrow.moveTo(34, 26);
        arrow.lineTo(48, 26);
        arrow.lineTo(48, 18);
        arrow.lineTo(60, 32);
        arrow.lineTo(48, 46);
        arrow.lineTo(48, 38);
        arrow.lineTo(34, 38);
        arrow.closeSubpath();
        p.setPen(QPen(QColor(120, 0, 0), 1.5));
        p.setBrush(QColor(220, 40, 40));
        p.drawPath(arrow);
    });
}

} // namespace

QPixmap picture(design::Picture which) {
    using design::Picture;
    switch (which) {
    case Picture::None: break;
    case Picture::Title: return title();
    case Picture::Welcome: return welcome();
    case Picture::Web: return link(QStringLiteral("www"), QColor(30, 110, 190));
    case Picture::Mail: return link(QStringLiteral("@ mail"), QColor(200, 120, 20));
    case Picture::Help: return help();
    case Picture::NewDoctor: return newDoctor();
    case Picture::NewLaboratory: return newLaboratory();
    case Picture::Agenda: return agenda();
    case Picture::Quit: return quit();
    }
    return {};
}

} // namespace labo
