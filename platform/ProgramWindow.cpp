/*
 * Converts twip measures to pixels at fifteen twips a pixel and sets up a fixed-size program
 * window. The setup covers its frame, its font, a 32-pixel icon drawn by the caller, and a place
 * centred on the primary screen.
 */
#include "ProgramWindow.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace platform {

QRect twips(int left, int top, int width, int height) {
    // Integer division truncates, so 1000 twips gives 66 pixels.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

QPixmap setUpProgramWindow(QWidget *window, int widthTwips, int heightTwips,
                           const std::function<void(QPainter &)> &draw) {
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(widthTwips / 15, heightTwips / 15);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    window->setFont(font);

    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    window->setWindowIcon(QIcon(picture));
    if (QScreen *s = QApplication::primaryScreen())
        window->move(s->geometry().center() - window->rect().center());
    // The drawn picture is returned so the caller can use it again.
    return picture;
}

} // namespace platform
