#include "labo/core/CurrentPassage.h"

#include "common/db/Collation.h"

namespace labo::passage {

using common::db::RecordSource;
using common::db::Table;

bool load(common::db::DataControl &data3, const QString &labo, const QString &medecin) {
    return data3.open(RecordSource(Table::Passage).where("Labo", labo).where("Medecin", medecin));
}

bool holds(const common::db::DataControl &data3, const QString &labo, const QString &medecin) {
    return data3.hasCurrent() && common::db::sameText(data3.text("Labo"), labo) &&
           common::db::sameText(data3.text("Medecin"), medecin);
}

bool missedLastAppointment(const common::db::DataControl &data3) { return data3.hasCurrent() && data3.yes("Abs"); }

QString missedCaption() { return QStringLiteral("Ne s'est pas présenté à son dernier rendez-vous"); }

QString missedCaption(const QString &date) { return missedCaption() + QStringLiteral(" du \n\n") + date; }

} // namespace labo::passage
