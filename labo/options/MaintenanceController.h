#pragma once
// Three commands of the "Maintenance" menu: purging a doctor's appointments
// of one year, emptying the cancelled appointments, renaming a laboratory.
#include <QObject>

namespace labo {

class FrmLabo;

class MaintenanceController : public QObject {
    Q_OBJECT
public:
    // Registers the three commands on the window's menu.
    explicit MaintenanceController(FrmLabo &w);

    void Purger_Annee();      // keyPurger
    void Purger_RV_Annules(); // keyPurgerRV
    void Renomme_Labo();      // keyRenomme

private:
    FrmLabo &w_;
};

} // namespace labo
