/*
 * Implements the helpers for the current `Passage` row. `load` narrows Data3 to the rows of one
 * laboratory and doctor, `holds` checks its current row against that pair, and the caption helpers
 * build the missed-appointment box's text.
 */
#include "labo/core/CurrentPassage.h"

#include "common/db/Collation.h"

namespace labo::passage {

using common::db::RecordSource;
using common::db::Table;

bool load(common::db::DataControl &data3, const QString &laboratory, const QString &doctor) {
    return data3.open(RecordSource(Table::Passage).where("Labo", laboratory).where("Medecin", doctor));
}

bool holds(const common::db::DataControl &data3, const QString &laboratory, const QString &doctor) {
    // `hasCurrent` is tested first, so no field is read when there is no row; names are compared
    // as the database compares text.
    return data3.hasCurrent() && common::db::sameText(data3.text("Labo"), laboratory) &&
           common::db::sameText(data3.text("Medecin"), doctor);
}

bool missedLastAppointment(const common::db::DataControl &data3) { return data3.hasCurrent() && data3.yes("Abs"); }

QString missedCaption() { return QStringLiteral("Ne s'est pas présenté à son dernier rendez-vous"); }

// The date goes below the short caption, after " du" and a blank line.
QString missedCaption(const QString &date) { return missedCaption() + QStringLiteral(" du \n\n") + date; }

} // namespace labo::passage
