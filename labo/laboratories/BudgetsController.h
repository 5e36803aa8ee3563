#pragma once
// The menu's "Budgets disponibles" (keyBudgets): the budgets window, modal.
#include <QObject>

namespace labo {

class FrmLabo;

class BudgetsController : public QObject {
    Q_OBJECT
public:
    explicit BudgetsController(FrmLabo &w);

    void showBudgets();

private:
    FrmLabo &w_;
};

} // namespace labo
