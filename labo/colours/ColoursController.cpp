/*
 * Registers modifyColours for keyModifieCouleur. modifyColours runs the colour dialog modally,
 * destroys it, lets the window repaint, then redraws the agenda.
 */
#include "labo/colours/ColoursController.h"

#include "labo/colours/frmCouleurs.h"
#include "labo/window/FrmLabo.h"

#include <QCoreApplication>

namespace labo {

ColoursController::ColoursController(FrmLabo &w) : QObject(&w), w_(w) {
    w.menuCommands.on(u"keyModifieCouleur", [this] { modifyColours(); });
}

void ColoursController::modifyColours() {
    {
        frmCouleurs dialogue(w_);
        dialogue.exec();
    }
    QCoreApplication::processEvents(); // the window repaints where the dialog was
    w_.Affiche_Agenda();
}

} // namespace labo
