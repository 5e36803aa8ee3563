/*
 * Builds the modal dialog for one month's appointments: a centred heading, a sorted list in white
 * on a dark background, a print button whose picture is painted in code, and a close button that
 * accepts the dialog. Every placement figure goes through tw, which divides each by 15. The code
 * that creates the dialog fills the list, sets the heading and handles the print button, and
 * lines() reads the list back for printing. showEvent only moves the dialog sideways, over the
 * middle of the given tab strip.
 */
#include "labo/absences/FrmRVMois.h"

#include "platform/widgets/Controls.h"
#include "platform/widgets/DialogKeys.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/VbLook.h"

#include <QPainter>

namespace labo {

namespace {

// Integer division drops remainders: tw(360, 5160, 600, 390) gives QRect(24, 344, 40, 26).
QRect tw(int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); }

QFont courier() { return platform::vbFont(QStringLiteral("Courier New"), 9.75, true); }

// A printer, for the print button.
QPixmap printerPicture() {
    // The pixmap starts transparent, so only the drawn shapes show on the button's white
    // background.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(50, 50, 50), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 2.5, 11, 8)); // the paper going in
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(2.5, 9.5, 19, 9), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 15.5, 11, 6)); // the page coming out
    p.setPen(QPen(QColor(0, 64, 64), 1));
    p.drawLine(QPointF(8.5, 18), QPointF(15.5, 18));
    p.setBrush(QColor(40, 170, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(18.5, 12), 1.2, 1.2);
    return pm;
}

} // namespace

FrmRVMois::FrmRVMois(QWidget *tabStrip, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      tabStrip_(tabStrip) {
    setObjectName(QStringLiteral("FrmRVMois"));
    setWindowTitle(QStringLiteral(" ")); // no caption text
    setModal(true);
    // 4080 / 15 and 5610 / 15 give a fixed window of 272 by 374.
    setFixedSize(4080 / 15, 5610 / 15);
    platform::setBackColour(this, QColor(238, 233, 213));
    const QColor dark(0, 64, 64);

    LblRVMois = new platform::Label(this);
    LblRVMois->setObjectName(QStringLiteral("LblRVMois"));
    LblRVMois->setGeometry(tw(0, 120, 4080, 285));
    LblRVMois->setAlignment(Qt::AlignCenter);
    LblRVMois->setFont(courier());
    platform::setForeColour(LblRVMois, dark);

    LstRVMois = new platform::ListBox(this);
    LstRVMois->setObjectName(QStringLiteral("LstRVMois"));
    // Sorting is on, so lines() returns the list's own order, which need not be the order in which
    // items were added.
    LstRVMois->setSorted(true);
    LstRVMois->setUniformItemSizes(true);
    LstRVMois->setGeometry(tw(0, 480, 4095, 4620));
    LstRVMois->setFont(courier());
    platform::setBackColour(LstRVMois, dark);
    platform::setForeColour(LstRVMois, Qt::white);

    CmdPrint = new platform::PictureButton(this);
    CmdPrint->setObjectName(QStringLiteral("CmdPrint"));
    CmdPrint->setPicture(printerPicture());
    CmdPrint->setToolTip(QStringLiteral("Imprimer la liste"));
    CmdPrint->setBackColour(Qt::white);
    CmdPrint->setGeometry(tw(360, 5160, 600, 390));

    CmdFerme = new platform::PictureButton(this);
    CmdFerme->setObjectName(QStringLiteral("CmdFerme"));
    CmdFerme->setText(QStringLiteral("&Fermer"));
    CmdFerme->setBackColour(Qt::white);
    CmdFerme->setGeometry(tw(2640, 5160, 1200, 390));
    connect(CmdFerme, &QAbstractButton::clicked, this, &QDialog::accept);
    new platform::DialogKeys(this, {CmdFerme});
}

QStringList FrmRVMois::lines() const { return LstRVMois->itemTexts(); }

void FrmRVMois::showEvent(QShowEvent *e) {
    QDialog::showEvent(e);
    if (!tabStrip_)
        return;
    // This is the global x of the strip's horizontal middle. With a centre of 600 and a frame 280
    // wide, the dialog moves to x 460 and keeps its y. A destroyed strip leaves the QPointer null,
    // and the default place stands.
    const int centre = tabStrip_->mapToGlobal(QPoint(tabStrip_->width() / 2, 0)).x();
    move(centre - frameGeometry().width() / 2, y());
}

} // namespace labo
