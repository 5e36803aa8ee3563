#pragma once
// What the doctors list, the laboratories list and the appointments show of
// the visiting rights of the selected pair (`Data3`): the colour of the
// visits allowed, the missed-appointment warning and its check box caption,
// the refreshes after a deletion. Loading the row and reading it are
// labo/core/CurrentPassage.h.
#include <QString>

namespace labo {

class FrmLabo;

namespace passage {

// Loads the pair's row into Data3; a failed read is said (the database's
// words, the way to the repair for a damaged file) and gives false.
bool loadPair(FrmLabo &w, const QString &laboratory, const QString &doctor);

// The visits allowed of the row just loaded: red when the laboratory is
// refused ("0"), else dark green.
void colourVisitsAllowed(FrmLabo &w);

// The warning of a missed appointment, then the check box's caption with the
// date when one is recorded.
void warnMissedAppointment(FrmLabo &w, const QString &laboratory);
// The check box's caption without a date.
void captionWithoutDate(FrmLabo &w);
// The check box's caption with the date of the missed appointment.
void captionWithDate(FrmLabo &w, const QString &date);

// The refreshes after a laboratory or a doctor is deleted, in their order.
void refreshAfterDeletion(FrmLabo &w);

} // namespace passage
} // namespace labo
