/*
 * Sets up a small program's main window from sizes in twips: a fixed size, a title bar with only a
 * close button, the design font and an icon that the caller draws once. The drawn picture is
 * returned so that other windows can show it. The window is then centred on the primary screen.
 */
#include "platform/widgets/ProgramWindow.h"

#include "platform/widgets/VbLook.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace platform {

QRect twips(int left, int top, int width, int height) {
    const Twips t;
    return QRect(t.px(left), t.px(top), t.px(width), t.px(height));
}

QPixmap setUpProgramWindow(QWidget *window, int widthTwips, int heightTwips,
                           const std::function<void(QPainter &)> &draw) {
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(Twips().px(widthTwips), Twips().px(heightTwips));
    window->setFont(vbFont(QStringLiteral("MS Sans Serif"), 8.25));

    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        // The painter sits in its own block so it is ended before the picture becomes the icon.
        draw(p);
    }
    window->setWindowIcon(QIcon(picture));
    if (QScreen *s = QApplication::primaryScreen())
        window->move(s->geometry().center() - window->rect().center());
    return picture;
}

} // namespace platform
