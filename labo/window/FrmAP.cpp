/*
 * Shows a small frameless window sized and placed in twips, trimmed to the union of its controls'
 * rectangles, and closed by its "Fermer" button. The constructor builds and places every control,
 * sizes and centres the window, then calls Form_Load, which moves the focus button out of sight
 * and sets the mask. On close, whatever the cause, closeEvent re-enables and maximises the main
 * window if it still exists.
 */
#include "labo/window/FrmAP.h"

#include "platform/widgets/Controls.h"
#include "labo/window/Pictures.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QRegion>
#include <QScreen>

namespace labo {

FrmAP::FrmAP(QWidget &main)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), main_(&main) {
    setObjectName(QStringLiteral("FrmAP"));
    // The box deletes itself once closed, so every showing needs a new FrmAP.
    setAttribute(Qt::WA_DeleteOnClose);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Twips per pixel come from the primary screen's logical DPI: at 96 dpi that is 1440 / 96 =
    // 15. Without a screen or a usable DPI, twips_ keeps its own default.
    if (screen && screen->logicalDotsPerInchX() > 0)
        twips_.perPixel = 1440.0 / screen->logicalDotsPerInchX();
    auto place = [this](QWidget *c, int left, int top, int width, int height) {
        c->setGeometry(twips_.px(left), twips_.px(top), twips_.px(width), twips_.px(height));
    };

    // First in the tab order: it takes the focus, out of sight.
    Cmd = new QPushButton(QStringLiteral("Command2"), this);
    Cmd->setObjectName(QStringLiteral("Cmd"));
    place(Cmd, 3720, 4320, 375, 195);

    Image2 = new platform::Image(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setScaledContents(true);
    Image2->setPicture(picture(design::Picture::Title));
    place(Image2, 0, 0, 4695, 615);

    Label3 = new platform::Label(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->setFont(platform::vbFont(QStringLiteral("MS Sans Serif"), 8.25));
    Label3->setText(QStringLiteral("Merci de m'écrire si vous utilisez ce programme"));
    platform::setForeColour(Label3, QColor(255, 255, 128));
    platform::setBackColour(Label3, QColor(192, 0, 0));
    place(Label3, 0, 3360, 4695, 255);

    Command1 = new QPushButton(QStringLiteral("Fermer"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(platform::vbFont(QStringLiteral("Comic Sans MS"), 9.75, true));
    platform::setBackColour(Command1, Qt::white);
    place(Command1, 1560, 4080, 1455, 300);
    connect(Command1, &QPushButton::clicked, this, &FrmAP::Command1_Click);

    setFixedSize(twips_.px(4680), twips_.px(4800));
    // Centres the window on the primary screen. This uses rect(), so it must come after
    // setFixedSize.
    if (screen)
        move(screen->geometry().center() - rect().center());
    // Called last, because the mask is built from the final geometry of every child.
    Form_Load();
}

void FrmAP::Form_Load() {
    // 10000 twips lies far past the 4680-twip width, so Cmd adds nothing to the mask once it is
    // clipped to rect().
    Cmd->move(twips_.px(10000), Cmd->y());
    Cmd->setFocus();
    // Only what the controls cover is left of the window.
    QRegion shape;
    for (const QWidget *c : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        shape += c->geometry();
    setMask(shape & rect());
}

void FrmAP::Command1_Click() { close(); }

void FrmAP::closeEvent(QCloseEvent *e) {
    QWidget::closeEvent(e);
    // main_ is a QPointer, so it reads null if the main window was destroyed first.
    if (main_) {
        main_->setEnabled(true);
        main_->showMaximized();
    }
}

} // namespace labo
