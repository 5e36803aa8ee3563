/*
 * Paints a push button by hand. It draws a rounded, filled frame (or none when borderless), a
 * picture centred above the caption and shrunk to fit, and an orange highlight ring that takes
 * precedence over the focus ring. Every setter stores its value and calls update, so painting
 * reads only these fields and the button's state. A click clears the highlight, Return or Enter
 * with no modifier clicks the button, and mouse moves are emitted again and kept from the parent.
 */
#include "platform/widgets/PictureButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

namespace platform {

PictureButton::PictureButton(QWidget *parent) : QAbstractButton(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Before any handler: a handler may switch it on again.
    connect(this, &QAbstractButton::clicked, this, [this] { setFocusHighlight(false); });
}

void PictureButton::setPicture(const QPixmap &p) {
    picture_ = p;
    update();
}

void PictureButton::setBackColour(const QColor &c) {
    back_ = c;
    update();
}

void PictureButton::setBorderless(bool on) {
    borderless_ = on;
    update();
}

void PictureButton::setFocusHighlight(bool on) {
    if (highlight_ == on)
        return;
    highlight_ = on;
    update();
}

QSize PictureButton::sizeHint() const {
    const QSize t = fontMetrics().size(Qt::TextShowMnemonic, text());
    // The width is the wider of the caption and the picture plus 12 pixels, and the height stacks
    // both plus 10: a 32x32 picture with a 50x16 caption gives 62x58.
    return QSize(qMax(t.width(), picture_.width()) + 12, t.height() + picture_.height() + 10);
}

void PictureButton::mouseMoveEvent(QMouseEvent *e) {
    emit mouseMove(e->buttons(), e->modifiers(), e->position().toPoint());
    QAbstractButton::mouseMoveEvent(e);
    e->accept(); // the button's own: its container hears nothing of it
}

void PictureButton::keyPressEvent(QKeyEvent *e) {
    // Only Return or Enter with no modifier clicks here; every other key, Space included, goes to
    // QAbstractButton.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void PictureButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool down = isDown();
    if (!borderless_) {
        QPainterPath path;
        path.addRoundedRect(r, 3, 3);
        p.fillPath(path, down ? back_.darker(112) : back_);
        p.setPen(QPen(isEnabled() ? QColor(0, 60, 116) : QColor(201, 199, 186), 1));
        p.drawPath(path);
        if (highlight_) {
            p.setPen(QPen(QColor(248, 179, 48), 2));
            p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
        } else if (hasFocus()) {
            p.setPen(QPen(QColor(152, 180, 226), 1));
            p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
        }
    } else if (highlight_) {
        p.setPen(QPen(QColor(248, 179, 48), 2));
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }

    const int shift = down ? 1 : 0;
    // This leaves a 3-pixel margin, and while the button is pressed the whole area moves one pixel
    // right and down.
    QRect area = rect().adjusted(3 + shift, 3 + shift, -3 + shift, -3 + shift);
    const QString caption = text();
    if (!picture_.isNull()) {
        QPixmap pm = picture_;
        if (!isEnabled()) {
            // Styles read the option (Fusion takes its palette): never a null one.
            QStyleOption opt;
            opt.initFrom(this);
            pm = style()->generatedIconPixmap(QIcon::Disabled, pm, &opt);
        }
        const int textH = caption.isEmpty()
                              ? 0
                              : fontMetrics().size(Qt::TextShowMnemonic, caption).height();
        QSize room(area.width(), area.height() - textH);
        QSize s = pm.size();
        // Only a picture larger than the room left above the caption is scaled down, keeping its
        // proportions; a smaller one keeps its own size.
        if (s.width() > room.width() || s.height() > room.height())
            s.scale(room, Qt::KeepAspectRatio);
        const int top = area.top() + (area.height() - textH - s.height()) / 2;
        p.drawPixmap(QRect(QPoint(area.left() + (area.width() - s.width()) / 2, top), s), pm);
        // The caption area then starts just below the picture, so AlignCenter centres the text in
        // the space that is left.
        area.setTop(top + s.height());
    }
    if (!caption.isEmpty()) {
        p.setPen(isEnabled() ? text_ : QColor(161, 161, 146));
        p.drawText(area, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
    }
}

} // namespace platform
