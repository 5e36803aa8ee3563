/*
 * Small Qt controls that paint themselves or turn pointer events into signals, plus two helpers
 * that recolour a widget's palette. Label keeps a cache of shortened lines keyed on its text, text
 * room and font; paintEvent and shownText both read that cache, and the label paints by hand only
 * when the text overflows, otherwise QLabel paints. Image and PictureBox hold QImage data and draw
 * it at paint time, keeping a scaled pixmap or a repeated-row strip between paints. Shape and Line
 * are mouse-transparent overlays placed in their container's coordinates.
 */
#include "platform/widgets/Controls.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <cstring>

namespace platform {

Label::Label(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setIndent(1); // a bordered QLabel would otherwise indent by half an "x"
}

// Delegates first so plain text and the indent are set before setText; that call's fit() does
// nothing, because autoSize_ is still false.
Label::Label(QWidget *parent, const char *name, const QString &text, const QRect &place) : Label(parent) {
    setObjectName(QLatin1String(name));
    setText(text);
    setGeometry(place);
}

void Label::setAutoSize(bool on) {
    autoSize_ = on;
    // Switching on resizes at once; switching off keeps the current geometry.
    fit();
}

void Label::setText(const QString &text) {
    QLabel::setText(text);
    fit();
}

void Label::fit() {
    if (!autoSize_)
        return;
    // A label aligned right keeps its right edge, a centred one its centre.
    const QSize s = sizeHint();
    // Example: a right-aligned label at x=100, width 80, hint width 50 gives left = 130, keeping
    // the right edge at 180; centred, it gives 100 + 15 = 115.
    int left = x();
    if (alignment() & Qt::AlignRight)
        left = x() + width() - s.width();
    else if (alignment() & Qt::AlignHCenter)
        left = x() + (width() - s.width()) / 2;
    setGeometry(left, y(), s.width(), s.height());
}

void Label::changeEvent(QEvent *e) {
    QLabel::changeEvent(e);
    // The base handler runs first, so sizeHint already measures the new font.
    if (e->type() == QEvent::FontChange)
        fit();
}

QRect Label::textRoom() const {
    const int m = margin();
    // The contents rectangle, shrunk by the margin on every side.
    QRect room = contentsRect().adjusted(m, m, -m, -m);
    // Only what its container shows of it: a label laid out past the edge of
    // its page keeps its text on the page.
    if (const QWidget *container = parentWidget(); container && !isWindow())
        room &= container->rect().translated(-pos());
    return room;
}

QString Label::shownText() {
    const QStringList &lines = shortened();
    // An empty list means nothing is shortened, so the whole text is returned.
    return lines.isEmpty() ? text() : lines.join(u'\n');
}

const QStringList &Label::shortened() {
    const QString whole = text();
    const QRect room = textRoom();
    // A change of text, room or font recomputes the lines; otherwise the cached ones are reused.
    if (shortened_.text == whole && shortened_.room == room && shortened_.font == font().key())
        return shortened_.lines;
    shortened_ = {whole, room, font().key(), {}};
    QStringList &shown = shortened_.lines;
    const QFontMetrics fm = fontMetrics();
    // A negative indent counts as zero.
    const int width = room.width() - qMax(indent(), 0);
    // Example: room height 40, font height 15, line spacing 16 gives (40-15)/16 + 1 = 2 lines; a
    // room lower than one line still gets 1.
    const int most = room.height() < fm.height() ? 1 : (room.height() - fm.height()) / qMax(1, fm.lineSpacing()) + 1;
    // The empty result also sends painting back to QLabel.
    if (autoSize_ || whole.isEmpty() || width <= 0)
        return shown;
    // Each paragraph on its lines, as the label lays them out.
    QStringList lines;
    for (const QString &paragraph : whole.split(u'\n')) {
        // A paragraph that is not wrapped, or that fits, stays one line even if it is too wide;
        // the width test below catches it.
        if (!wordWrap() || fm.horizontalAdvance(paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap); // as the label wraps: a long word stays whole
        layout.setTextOption(option);
        layout.beginLayout();
        // Each layout line is broken at the room's width, and its slice of the paragraph is kept.
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            lines << paragraph.mid(l.textStart(), l.textLength());
        }
        layout.endLayout();
    }
    // Wrapping leaves spaces at a line's end; dropping them keeps the width test and the ellipsis
    // honest.
    for (QString &line : lines)
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
    // Fits only if there are no more lines than the room holds and none is wider than it.
    bool fits = lines.size() <= most;
    for (qsizetype i = 0; fits && i < lines.size(); ++i)
        fits = fm.horizontalAdvance(lines[i]) <= width;
    if (fits) {
        // Only a tooltip this code set is cleared; one the program gave stays.
        if (ownTip_)
            setToolTip({});
        ownTip_ = false;
        return shown;
    }
    for (qsizetype i = 0; i < qMin<qsizetype>(most, lines.size()); ++i) {
        // The last line shown takes what remains of the text.
        const QString line = i + 1 < most || i + 1 == lines.size() ? lines[i]
                                                                 : QStringList(lines.mid(i)).join(u' ').simplified();
        shown << fm.elidedText(line, Qt::ElideRight, width);
    }
    // The whole text goes into the tooltip unless the program set one of its own.
    if (toolTip().isEmpty() || ownTip_) {
        setToolTip(whole);
        ownTip_ = true;
    }
    return shown;
}

void Label::paintEvent(QPaintEvent *e) {
    const QStringList lines = shortened();
    if (lines.isEmpty())
        return QLabel::paintEvent(e);
    QPainter p(this);
    drawFrame(&p);
    QRect room = textRoom();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    const int in = qMax(indent(), 0);
    // The indent applies only on the side the text is aligned to.
    if (align & Qt::AlignRight)
        room.setRight(room.right() - in);
    else if (!(align & Qt::AlignHCenter))
        room.setLeft(room.left() + in);
    const int step = fontMetrics().lineSpacing();
    const int height = int(lines.size()) * step;
    int top = room.top();
    // Example: room rows 0 to 39 and two lines of 16: bottom alignment starts at 8, vertical
    // centring at 4.
    if (align & Qt::AlignBottom)
        top = room.bottom() + 1 - height;
    else if (align & Qt::AlignVCenter)
        top = room.top() + (room.height() - height) / 2;
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    for (const QString &line : lines) {
        // Each line gets a band one line step high; visualAlignment has already mirrored left and
        // right for right-to-left layouts.
        p.drawText(QRect(room.left(), top, room.width(), step), int(align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                   line);
        top += step;
    }
}

void Label::mouseReleaseEvent(QMouseEvent *e) {
    QLabel::mouseReleaseEvent(e);
    // A release outside the label, after dragging away, emits no click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit click();
}

void Label::mouseDoubleClickEvent(QMouseEvent *e) {
    QLabel::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit dblClick();
}

// Tracking lets mouseMove fire with no button held.
Image::Image(QWidget *parent) : QLabel(parent) { setMouseTracking(true); }

void Image::setPicture(const QImage &picture) {
    // clear() drops any text or pixmap QLabel holds; resetting shown_ forces a rescale on the next
    // stretched paint.
    clear();
    picture_ = picture;
    shown_ = QPixmap();
    update();
}

void Image::paintEvent(QPaintEvent *e) {
    if (picture_.isNull())
        return QLabel::paintEvent(e);
    // As QLabel draws a pixmap, without its copies of the whole picture.
    QPainter p(this);
    drawFrame(&p);
    const QRect inner = contentsRect();
    QPixmap pix;
    if (hasScaledContents()) {
        // The smooth rescale runs only when the inner size changes.
        if (shown_.size() != inner.size())
            shown_ = QPixmap::fromImage(picture_.scaled(inner.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        pix = shown_;
    } else {
        // Unstretched, the picture is converted on each paint and no copy is kept.
        pix = QPixmap::fromImage(picture_);
    }
    QStyleOption opt;
    opt.initFrom(this);
    if (!isEnabled())
        pix = style()->generatedIconPixmap(QIcon::Disabled, pix, &opt);
    style()->drawItemPixmap(&p, inner, int(QStyle::visualAlignment(layoutDirection(), alignment())), pix);
}

void Image::mousePressEvent(QMouseEvent *e) { emit mouseDown(e->button(), e->position().toPoint()); }

void Image::mouseReleaseEvent(QMouseEvent *e) {
    const QPoint p = e->position().toPoint();
    emit mouseUp(e->button(), p);
    // As with Label, a click needs a left release inside the control.
    if (e->button() == Qt::LeftButton && rect().contains(p))
        emit click();
}

void Image::mouseMoveEvent(QMouseEvent *e) { emit mouseMove(e->buttons(), e->position().toPoint()); }

Shape::Shape(QWidget *parent) : QWidget(parent) {
    // Presses go to whatever lies under the shape.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::setBorderColour(const QColor &c) {
    border_ = c;
    update();
}

void Shape::setFillColour(std::optional<QColor> c) {
    fill_ = c;
    update();
}

void Shape::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (fill_)
        p.fillRect(rect(), *fill_);
    p.setPen(border_);
    // A one-pixel pen covers one pixel more than the rectangle's size, so shrinking keeps the
    // right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

Line::Line(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void Line::setLine(QPoint from, QPoint to) {
    from_ = from;
    to_ = to;
    // The widget covers the normalized box between the points, grown one pixel right and down so
    // the end pixels lie inside it.
    setGeometry(QRect(from, to).normalized().adjusted(0, 0, 1, 1));
    update();
}

void Line::setColour(const QColor &c) {
    colour_ = c;
    update();
}

void Line::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setPen(colour_);
    // The points are in container pixels; subtracting pos() turns them into the widget's own
    // coordinates.
    p.drawLine(from_ - pos(), to_ - pos());
}

CheckBox::CheckBox(QWidget *parent) : QCheckBox(parent) {}

// The whole control, wrapped caption included, toggles the box.
bool CheckBox::hitButton(const QPoint &pos) const { return rect().contains(pos); }

void CheckBox::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
    // The indicator keeps the style's left edge but is centred vertically; e.g. height 40 and a
    // 13-pixel box give top 13.
    opt.rect = QRect(QPoint(box.left(), (height() - box.height()) / 2), box.size());
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, opt);
    // The caption starts 5 pixels right of the indicator and wraps in the remaining width.
    const int left = opt.rect.right() + 5;
    const QRect textArea(left, 0, qMax(0, width() - left), height());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                             QPalette::WindowText));
    p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
               text());
    if (hasFocus()) {
        QStyleOptionFocusRect f;
        f.initFrom(this);
        // The focus frame hugs the wrapped caption, not the whole text area.
        f.rect = p.boundingRect(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                                text());
        p.drawPrimitive(QStyle::PE_FrameFocusRect, f);
    }
}

Frame::Frame(QWidget *parent) : QFrame(parent) { setMouseTracking(true); }

void Frame::mouseMoveEvent(QMouseEvent *e) {
    emit mouseMove(e->buttons(), e->position().toPoint());
    e->accept(); // the window under the frame hears nothing of it
}

PictureBox::PictureBox(QWidget *parent) : Frame(parent) {}

void PictureBox::setDrawing(const QImage &image, bool downToTheBottom) {
    drawing_ = image;
    // The last row repeated into a strip a few rows high, laid down the box
    // as plain copies: neither scaled nor filled pixel by pixel.
    below_ = QImage();
    if (downToTheBottom && !image.isNull()) {
        // Same width and format as the image, so each copied row has the same byte length.
        below_ = QImage(image.width(), 16, image.format());
        const uchar *last = image.constScanLine(image.height() - 1);
        for (int y = 0; y < below_.height(); ++y)
            std::memcpy(below_.scanLine(y), last, size_t(image.bytesPerLine()));
    }
    update();
}

void PictureBox::clearDrawing() {
    drawing_ = QImage();
    below_ = QImage();
    update();
}

void PictureBox::paintEvent(QPaintEvent *e) {
    if (!drawing_.isNull()) {
        QPainter p(this);
        const QRect inner = contentsRect();
        // Drawn unscaled at the inner top left.
        p.drawImage(inner.topLeft(), drawing_);
        if (!below_.isNull()) {
            // Only the strips the repaint reaches.
            const QRect area = e->rect() & QRect(inner.left(), inner.top() + drawing_.height(), drawing_.width(),
                                                 inner.height() - drawing_.height());
            const int top = inner.top() + drawing_.height();
            // Starts at the strip boundary at or above the repaint area. Example: drawing height
            // 100, area top 150, strip 16 gives (50/16)*16 = 48, so y = 148; the source height
            // clips the last strip at the inner bottom.
            for (int y = top + (area.top() - top) / below_.height() * below_.height(); y <= area.bottom();
                 y += below_.height())
                p.drawImage(QPoint(inner.left(), y), below_, QRect(0, 0, below_.width(), inner.bottom() + 1 - y));
        }
    }
    Frame::paintEvent(e); // the border over the drawing
}

void setBackColour(QWidget *w, const QColor &c) {
    // Only the role the control paints with: a container's colour must not
    // reach the lists and text boxes it holds.
    QPalette p = w->palette();
    // Scroll areas and line edits paint their surface with Base, buttons with Button.
    if (qobject_cast<QAbstractScrollArea *>(w) || qobject_cast<QLineEdit *>(w)) {
        p.setColor(QPalette::Base, c);
    } else if (qobject_cast<QPushButton *>(w)) {
        p.setColor(QPalette::Button, c);
    } else {
        p.setColor(w->backgroundRole(), c);
        p.setColor(QPalette::Window, c); // what styles paint menu bars with
        // Without auto-fill, a plain widget would not paint its background role.
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

void setForeColour(QWidget *w, const QColor &c) {
    QPalette p = w->palette();
    // Labels, text boxes and buttons read different text roles, so all three are set.
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

} // namespace platform
