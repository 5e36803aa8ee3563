#pragma once
// The month's appointments (keyRVmois): the selected doctor's appointments
// of the month and year chosen above the agenda, in FrmRVMois, and their
// printed recap.
#include <QObject>

namespace labo {

class FrmLabo;
class FrmRVMois;

class MonthAppointmentsController : public QObject {
    Q_OBJECT
public:
    explicit MonthAppointmentsController(FrmLabo &w);

    void Affiche_RV_Mois();
    // "Imprimer la liste".
    void CmdPrint_Click(FrmRVMois &f);

private:
    FrmLabo &w_;
    QString doctor_, month_, year_; // those of the window shown
};

} // namespace labo
