#pragma once
// The picture button of the windows: a caption (a line feed allowed, "&"
// marks the access letter), an optional picture above it, its own background
// colour, and a highlight named "focus" that the program switches on while
// the pointer is over the button; a click switches it off. Enter clicks the
// button that has the focus, as Space does.
#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace platform {

class PictureButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool focus READ focusHighlight WRITE setFocusHighlight)
public:
    explicit PictureButton(QWidget *parent = nullptr);

    void setPicture(const QPixmap &p);
    QPixmap picture() const { return picture_; }
    void setBackColour(const QColor &c);
    void setBorderless(bool on); // the picture alone, no frame

    bool focusHighlight() const { return highlight_; }
    void setFocusHighlight(bool on);

    QSize sizeHint() const override;

signals:
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, QPoint pos);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QPixmap picture_;
    QColor back_{238, 233, 213};
    QColor text_{Qt::black};
    bool borderless_ = false;
    bool highlight_ = false;
};

} // namespace platform
