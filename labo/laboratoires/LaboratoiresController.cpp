/*
 * Ties the laboratories list's click, double-click, mouse-down and mouse-up signals to this
 * controller's four handlers.
 */
#include "LaboratoiresController.h"

#include "FrmLabo.h"
#include "ListBox.h"

namespace labo {

// With the window as QObject parent, Qt deletes the controller with the window, and connections
// made with `this` as context end then too.
LaboratoiresController::LaboratoiresController(FrmLabo &w) : QObject(&w), w_(w) {
    connect(w.LstL, &platform::ListBox::click, this, [this] { LstL_Click(); });
    connect(w.LstL, &platform::ListBox::dblClick, this, [this] { LstL_DblClick(); });
    // Of the mouse-down signal's button, modifiers and position, only the button is passed on.
    connect(w.LstL, &platform::ListBox::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { LstL_MouseDown(b); });
    connect(w.LstL, &platform::ListBox::mouseUp, this, [this] { LstL_MouseUp(); });
}

void LaboratoiresController::LstL_Click() {}
void LaboratoiresController::LstL_DblClick() {}
void LaboratoiresController::LstL_MouseDown(Qt::MouseButton) {}
void LaboratoiresController::LstL_MouseUp() {}

} // namespace labo
