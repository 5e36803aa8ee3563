#pragma once
// What the doctors list, the laboratories list and the appointments show of
// the visiting rights of the selected pair (`Data3`): the colour of the
// visits allowed, the missed-appointment warning and its check box caption,
// the refreshes after a deletion.
#include <QString>

namespace labo {

class FrmLabo;

namespace passage {

// Points Data3 at the `Passage` row of the laboratory and the doctor.
void charge(FrmLabo &w, const QString &labo, const QString &medecin);

// Red when the laboratory is refused ("0"), else dark green.
void couleurVisites(FrmLabo &w);

// Whether Data3's row says the representative missed his last appointment.
bool rvManque(const FrmLabo &w);

// The warning of a missed appointment, then the check box's caption with the
// date when one is recorded.
void avertitRvManque(FrmLabo &w, const QString &labo);
// The check box's caption without a date.
void legendeSansDate(FrmLabo &w);
// The check box's caption with the date of the missed appointment.
void legendeAvecDate(FrmLabo &w, const QString &date);

// The refreshes after a laboratory or a doctor is deleted, in their order.
void rafraichitApresSuppression(FrmLabo &w);

} // namespace passage
} // namespace labo
