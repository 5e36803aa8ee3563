#include "labo/laboratories/PassageDisplay.h"

#include "labo/core/CurrentPassage.h"
#include "labo/core/DbFailure.h"

#include "platform/widgets/Controls.h"
#include "labo/laboratories/CardController.h"
#include "labo/window/FrmLabo.h"

namespace labo::passage {

bool loadPair(FrmLabo &w, const QString &laboratory, const QString &doctor) {
    // Before the database opens there is nothing to read; a failed write of
    // the row left (its own failure) still reads this one.
    if (load(w.Data3, laboratory, doctor) || !w.Data3.database().isOpen() || w.Data3.hasCurrent())
        return true;
    w.services.prompts->message(failureMessage(QStringLiteral("Les droits de visite de ") + laboratory +
                                                   QStringLiteral(" avec ") + doctor +
                                                   QStringLiteral(" n'ont pas pu être lus."),
                                               DbFailure::of(w.Data3)),
                                platform::MsgKind::Critical);
    return false;
}

void colourVisitsAllowed(FrmLabo &w) {
    // LblNb is bound to the row just loaded: the card colours from what it shows.
    colourVisits(w);
}

void warnMissedAppointment(FrmLabo &w, const QString &laboratory) {
    w.services.prompts->message(laboratory + QStringLiteral(" ne s'est pas présenté à son dernier RV !"),
                                platform::MsgKind::Critical);
    const QString date = w.Data3.text("DateAbs");
    if (date.isEmpty())
        captionWithoutDate(w);
    else
        captionWithDate(w, date);
}

namespace {
const char MissedCaption = 0;

// Shown when the pages are made, if they are not yet.
void showMissedCaption(FrmLabo &w, const QString &caption) {
    w.whenPagesBuilt(&w, &MissedCaption, [&w, caption] { w.ChkAbs()->setText(caption); });
}
} // namespace

void captionWithoutDate(FrmLabo &w) { showMissedCaption(w, missedCaption()); }

void captionWithDate(FrmLabo &w, const QString &date) { showMissedCaption(w, missedCaption(date)); }

void refreshAfterDeletion(FrmLabo &w) {
    w.Affiche_RV_Jour_et_Historique();
    w.Affiche_Dates_RV();
    w.Affiche_Agenda();
}

} // namespace labo::passage
