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

Read<QStringList> monthLines(const common::db::Database &base, const QString &medecin, const QString &mois,
                             const QString &an) {
    Read<QStringList> out;
    if (!base.isOpen())
        return out;
    using common::db::RecordSource;
    using common::db::Table;
    // The doctor and the year followed by a blank: the comparison ignores it.
    const RecordSource source = RecordSource(Table::Visite)
                                    .where("Mois", common::Numero_Mois(mois))
                                    .where("Medecin", medecin + u' ')
                                    .where("An", an + u' ');
    const std::optional<common::db::Rows> rows = base.select(source);
    if (!rows)
        return {{}, DbFailure::of(base)};
    const auto &def = common::db::tableDef(Table::Visite);
    const int jour = def.position("Jour"), labo = def.position("Labo");
    QStringList &lines = out.value;
    for (int i = 0; i < rows->size(); ++i)
        lines << monthLine(rows->text(i, jour), rows->text(i, labo));
    std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        return platform::compareNames(a, b) < 0;
    });
    return out;
}

} // namespace labo::absences
