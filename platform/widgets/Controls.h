#pragma once
// The smaller controls of the windows: label, image, shape, line, check box,
// frame and picture box, with the events the handlers use.
#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <optional>

namespace platform {

// A label. Its text is plain (a name holding "<" or "&" shows as typed). A
// label sized to its text grows and shrinks with it, keeping its top and its
// left edge, its right edge when aligned right, its centre when centred.
// Any other label shows what room it has of a text too long for it (a long
// name): the lines that fit, the last ending in "…", never a line cut
// through; its tooltip then gives the whole text.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);
    // A label named, written and placed, as the dialogs lay theirs out.
    Label(QWidget *parent, const char *name, const QString &text, const QRect &place);
    void setAutoSize(bool on);
    bool autoSize() const { return autoSize_; }
    void setText(const QString &text); // hides QLabel's, to follow the size
    // The text as shown: the whole text, or the lines that fit of it.
    QString shownText();

signals:
    void click();
    void dblClick();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void fit();
    QRect textRoom() const;
    // The lines shown of a text too long for the label; none when it fits.
    const QStringList &shortened();
    bool autoSize_ = false;
    struct Shortened {
        QString text;
        QRect room;
        QString font;
        QStringList lines;
    } shortened_;
    bool ownTip_ = false; // the tooltip is the whole text, set here
};

// A picture, stretched to the control when asked.
class Image : public QLabel {
    Q_OBJECT
public:
    explicit Image(QWidget *parent = nullptr);
    // A picture the program holds (built into it): drawn as setPixmap would
    // show it, keeping no copy but the one at the size shown when stretched.
    void setPicture(const QImage &picture);
    const QImage &picture() const { return picture_; }

signals:
    void click();
    void mouseDown(Qt::MouseButton button, QPoint pos);
    void mouseUp(Qt::MouseButton button, QPoint pos);
    void mouseMove(Qt::MouseButtons buttons, QPoint pos);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QImage picture_;
    QPixmap shown_; // the picture at the size shown, when stretched
};

// A rectangle drawn on its container: a border, filled or not.
class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget *parent = nullptr);
    void setBorderColour(const QColor &c);
    void setFillColour(std::optional<QColor> c);
    QColor borderColour() const { return border_; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QColor border_{Qt::black};
    std::optional<QColor> fill_;
};

// A line between two points of its container.
class Line : public QWidget {
    Q_OBJECT
public:
    explicit Line(QWidget *parent = nullptr);
    void setLine(QPoint from, QPoint to); // container pixels
    QPoint from() const { return from_; }
    QPoint to() const { return to_; }
    void setColour(const QColor &c);
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QPoint from_, to_;
    QColor colour_{Qt::black};
};

// A check box whose caption wraps within the control, centred vertically.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
    bool hitButton(const QPoint &pos) const override;
};

// A container that reports the pointer's moves over its own surface.
class Frame : public QFrame {
    Q_OBJECT
public:
    explicit Frame(QWidget *parent = nullptr);

signals:
    void mouseMove(Qt::MouseButtons buttons, QPoint pos);

protected:
    void mouseMoveEvent(QMouseEvent *e) override;
};

// A container that draws: what is drawn on it is kept (and shown over its
// background colour) until it is cleared.
class PictureBox : public Frame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    // Placed at the top left of the inner area; with `downToTheBottom`, its
    // last row goes on down to the bottom of the inner area, however high
    // (a drawing that changes only across is one row).
    void setDrawing(const QImage &image, bool downToTheBottom = false);
    void clearDrawing();
    const QImage &drawing() const { return drawing_; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QImage drawing_;
    QImage below_; // the last row repeated: laid down to the bottom
};

// Background colour of a control (the window paints it under its children).
void setBackColour(QWidget *w, const QColor &c);
void setForeColour(QWidget *w, const QColor &c);

} // namespace platform
