/*
 * Runs the budgets dialog each time the main window's keyBudgets menu command fires. The dialog is
 * built on the stack and run modally.
 */
#include "labo/laboratories/BudgetsController.h"

#include "labo/laboratories/FrmBudget.h"
#include "labo/window/FrmLabo.h"

namespace labo {

BudgetsController::BudgetsController(FrmLabo &w) : QObject(&w), w_(w) {
    w.menuCommands.on(u"keyBudgets", [this] { showBudgets(); });
}

void BudgetsController::showBudgets() {
    FrmBudget budgets(w_);
    budgets.exec();
}

} // namespace labo
