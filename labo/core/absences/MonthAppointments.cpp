#include "labo/core/absences/MonthAppointments.h"

#include "common/Dates.h"
#include "platform/services/FrenchOrder.h"

#include <algorithm>

namespace labo::absences {

QString monthLine(const QString &jour, const QString &labo) {
    return u' ' + jour + QStringLiteral("      ") + labo;
}

QString monthHeading(const QString &mois, const QString &an, int count) {
    return mois + u' ' + an + QStringLiteral(" : ") + QString::number(count) +
           QStringLiteral(" laboratoire(s)");
}

std::optional<QStringList> monthLines(common::db::DataControl &travail, const QString &medecin,
                                      const QString &mois, const QString &an) {
    QStringList lines;
    if (!travail.database().isOpen())
        return lines;
    using common::db::RecordSource;
    using common::db::Table;
    // The doctor and the year followed by a blank: the comparison ignores it.
    const RecordSource source = RecordSource(Table::Visite)
                                    .where("Mois", common::Numero_Mois(mois))
                                    .where("Medecin", medecin + u' ')
                                    .where("An", an + u' ');
    if (!travail.open(source))
        return std::nullopt;
    const auto &def = common::db::tableDef(Table::Visite);
    const int jour = def.position("Jour"), labo = def.position("Labo");
    for (bool row = travail.moveFirst(); row; row = travail.moveNext())
        lines << monthLine(travail.text(jour), travail.text(labo));
    std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        return platform::compareNames(a, b) < 0;
    });
    return lines;
}

} // namespace labo::absences
