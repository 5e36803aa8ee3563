/*
 * Reacts to pointer movement and to the help button of the main window. List tooltips follow the
 * item under the pointer. The appointment and presented-products buttons take a highlight while
 * the pointer is over them and lose it over any page frame. Moving over the window surface hides
 * Shp, Line1 and Line4.
 */
#include "labo/shell/MainWindowController.h"

#include "platform/widgets/Controls.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PictureButton.h"

#include <QPushButton>

namespace labo {

MainWindowController::MainWindowController(FrmLabo &w) : QObject(&w), w_(w) {
    connect(w.LstL, &platform::ListBox::mouseMove, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers, QPoint p) { LstL_MouseMove(b, p); });
    connect(w.LstH, &platform::ListBox::mouseMove, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers, QPoint p) { LstH_MouseMove(b, p); });
    for (platform::Frame *f : w.frame)
        connect(f, &platform::Frame::mouseMove, this, [this] { frame_MouseMove(); });
    connect(w.surface(), &platform::Frame::mouseMove, this, [this] { Form_MouseMove(); });
    w.whenPagesBuilt(this, [this] {
        connect(w_.CmdRV(), &platform::PictureButton::mouseMove, this, [this] { CmdRV_MouseMove(); });
        connect(w_.CmdPp(), &platform::PictureButton::mouseMove, this, [this] { CmdPp_MouseMove(); });
        connect(w_.CmdHelp(), &QAbstractButton::clicked, this, [this] { CmdHelp_Click(); });
    });
}

// The tooltip becomes the text of the item nearest the pointer, or empty when nearestItem returns
// -1. While any button is held, the tooltip is left as it is.
void MainWindowController::listTip(platform::ListBox &list, Qt::MouseButtons buttons, QPoint pos) {
    if (buttons != Qt::NoButton)
        return;
    const int i = list.nearestItem(pos);
    list.setToolTip(i < 0 ? QString() : list.itemText(i));
}

void MainWindowController::LstL_MouseMove(Qt::MouseButtons b, QPoint p) { listTip(*w_.LstL, b, p); }

void MainWindowController::LstH_MouseMove(Qt::MouseButtons b, QPoint p) { listTip(*w_.LstH, b, p); }

void MainWindowController::CmdRV_MouseMove() { w_.CmdRV()->setFocusHighlight(true); }

void MainWindowController::CmdPp_MouseMove() { w_.CmdPp()->setFocusHighlight(true); }

// The pointer over a page frame has left both buttons, so both highlights are cleared.
void MainWindowController::frame_MouseMove() {
    w_.CmdRV()->setFocusHighlight(false);
    w_.CmdPp()->setFocusHighlight(false);
}

void MainWindowController::Form_MouseMove() {
    w_.Shp->hide();
    w_.Line1->hide();
    w_.Line4->hide();
}

void MainWindowController::CmdHelp_Click() {
    w_.CmdFoc->setFocus();
    w_.help().showTopic(QStringLiteral("CmdHelp"), &w_);
}

} // namespace labo
