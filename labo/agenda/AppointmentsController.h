#pragma once
// Handlers of the appointments on the main window: the booking panel, the
// three appointment lists, the cancellation by a double click, the
// missed-appointment box, and the window's procedures Affiche_Dates_RV,
// Affiche_RV_Jour_et_Historique and CompteRV_annuel, registered here.
#include "common/db/Database.h"
#include "labo/core/appointments/Appointments.h"

#include <QDate>
#include <QObject>
#include <optional>

namespace labo {

class FrmLabo;
struct DbFailure;

class AppointmentsController : public QObject {
    Q_OBJECT
public:
    explicit AppointmentsController(FrmLabo &w);

    // The booking panel.
    void CmdRV_Click();     // "Fixer rendez-vous"
    void CmdE_Click();      // "Enregistrer"
    void CmdExitRV_Click(); // "Annuler"
    void CmdRVJour_Click();

    // The lists.
    void Affiche_Dates_RV();
    void Affiche_RV_Jour_et_Historique();
    // Lists read before (at start, on another thread): shown in place of a
    // reading by the next refresh of the lists, when it is for that doctor
    // and day and the file has not changed since.
    void takeReadLists(appointments::DoctorLists lists);
    // False when the year's appointments could not be read (said to the user).
    bool CompteRV_annuel();
    void LstH_Click();
    void LstJour_Click();
    void LstRV_DblClick(); // cancels the appointment

    // The missed appointment.
    void ChkAbs_MouseDown();
    void ChkAbs_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    appointments::Pair selectedPair() const;
    void setDateMask();
    bool writeBooking(const appointments::Booking &r);
    void endBooking();
    void refresh();
    void untickMissed();
    bool listsShow(const QString &doctor, const QDate &today) const;
    bool addToLists(const appointments::Booking &r, const QDate &today);
    void report(const QString &what, const DbFailure &failure);

    FrmLabo &w_;
    // What today's list and the history show: the doctor's appointments as
    // the file held them then. A booking on that very file adds its line
    // instead of reading the whole history again.
    struct Listed {
        QString doctor;
        QDate today;
        common::db::ChangeStamp stamp;
        int historyLines = 0;
    };
    std::optional<Listed> listed_;
    std::optional<appointments::Booking> added_; // booked since, lists not yet told
    std::optional<appointments::DoctorLists> readLists_;
};

} // namespace labo
