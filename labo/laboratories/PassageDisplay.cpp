#include "labo/laboratories/PassageDisplay.h"

#include "labo/core/CurrentPassage.h"

#include "platform/Controls.h"
#include "labo/laboratories/CardController.h"
#include "labo/window/FrmLabo.h"

namespace labo::passage {

void charge(FrmLabo &w, const QString &labo, const QString &medecin) { load(w.Data3, labo, medecin); }

void couleurVisites(FrmLabo &w) {
    // LblNb is bound to the row just loaded: the card colours from what it shows.
    colorieVisites(w);
}

bool rvManque(const FrmLabo &w) { return missedLastAppointment(w.Data3); }

void avertitRvManque(FrmLabo &w, const QString &labo) {
    w.services.prompts->message(labo + QStringLiteral(" ne s'est pas présenté à son dernier RV !"),
                                platform::MsgKind::Critical);
    const QString date = w.Data3.text("DateAbs");
    if (date.isEmpty())
        legendeSansDate(w);
    else
        legendeAvecDate(w, date);
}

void legendeSansDate(FrmLabo &w) { w.ChkAbs->setText(missedCaption()); }

void legendeAvecDate(FrmLabo &w, const QString &date) {
    w.ChkAbs->setText(missedCaption(date));
}

void rafraichitApresSuppression(FrmLabo &w) {
    w.Affiche_RV_Jour_et_Historique();
    w.Affiche_Dates_RV();
    w.Affiche_Agenda();
}

} // namespace labo::passage
