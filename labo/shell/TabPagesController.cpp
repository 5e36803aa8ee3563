#include "labo/shell/TabPagesController.h"

#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MenuBar.h"
#include "labo/window/MenuTable.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/TabStrip.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace labo {

using platform::visible;

TabPagesController::TabPagesController(FrmLabo &w) : QObject(&w), w_(w) {
    connect(w.Ts, &platform::TabStrip::click, this, [this] { Ts_Click(); });
    w.menuCommands.on(u"keyListeMedicaments", [this] { showMedicationList(); });
}

void TabPagesController::closePresentedProductsPanel() {
    const bool record = w_.services.prompts->question(
        QStringLiteral("Enregistrer les sélections ?"), {}, false, platform::MsgKind::Plain);
    if (record && storePresentedProducts)
        storePresentedProducts();
    hidePresentedProductsPanel();
}

void TabPagesController::hidePresentedProductsPanel() {
    w_.FramePP()->hide();
    // The panel hid its opening button too: without it the panel could not
    // be opened again.
    for (QWidget *c : std::initializer_list<QWidget *>{w_.CmdPp(), w_.CmdHelp(), w_.CboMed(),
                                                       w_.CmdEnregistreMedoc()})
        c->show();
}

void TabPagesController::clearMedicationChoice() {
    w_.IgnorerCboMed = false;
    w_.CboMed()->setListIndex(-1);
    w_.LblCom()->setEnabled(false);
    w_.TxtCom()->setEnabled(false);
    w_.Lblp()->setText({});
    w_.LblLaPro()->setText({});
    w_.LstLaPro()->clearItems();
}

void TabPagesController::Ts_Click() {
    if (visible(w_.FramePP()))
        closePresentedProductsPanel();

    const int selected = w_.Ts->selected();
    if (selected < 1 || selected > int(w_.frame.size()))
        return; // a strip without tabs has no page to show
    // The page left, and any page still shown under it: the agenda command
    // names its tab current before selecting it, which left the former page
    // shown under the agenda, where the focus and the products would go.
    for (size_t i = 0; i < w_.frame.size(); ++i)
        if (int(i) != selected - 1)
            w_.frame[i]->hide();
    w_.OngletCourant = int16_t(selected);
    w_.frame[size_t(selected - 1)]->show();

    if (w_.OngletCourant != 3) {
        w_.PctRV()->hide();
        if (platform::MenuBar *bar = w_.builtMenu())
            bar->setEnabled(menupos::keyRVmois, false);
    }

    w_.CmdFoc->setFocus();

    if (visible(w_.frame[0]) || visible(w_.frame[1]))
        clearMedicationChoice();
    if (visible(w_.frame[1])) {
        w_.AfficheProduits();
        w_.CboMed()->setFocus();
    }

    if (w_.OngletCourant != 3)
        w_.AgendaOuvert = false;

    if (!w_.AgendaOuvert && w_.Ts->count() == 3) {
        w_.Ts->removeTab(3);
        if (w_.OngletCourant == 2)
            w_.Ts->select(2); // runs this handler again, which finds two tabs
        else if (w_.OngletCourant == 1)
            w_.frame[1]->hide();
        if (w_.LstL->listIndex() < 0) {
            // The agenda was opened with a doctor alone: back to the welcome panel.
            w_.showWelcomePanel();
            w_.services.prompts->message(QStringLiteral("Sélectionnez un laboratoire !"),
                                         platform::MsgKind::Information);
        }
    }
}

void TabPagesController::showMedicationList() {
    if (w_.Ts->count() == 3) {
        w_.Ts->removeTab(3);
        w_.frame[2]->hide();
    }
    w_.LstL->setListIndex(-1);
    w_.OngletCourant = 2;
    w_.Ts->select(2);
    w_.frame[1]->show();
    w_.Ts->hide();
    // What needs a laboratory; the next laboratory selection shows it again.
    for (QWidget *c : std::initializer_list<QWidget *>{w_.CmdPp(), w_.ChkAbs(), w_.LstP(), w_.Lblp(),
                                                       w_.LblCom(), w_.TxtCom(), w_.LblPrLa()})
        c->hide();
}

} // namespace labo
