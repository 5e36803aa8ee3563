/*
 * Lists one month of a doctor's visits from the `Visite` table as display lines sorted by name
 * order, and builds the heading that counts them.
 */
#include "labo/core/absences/MonthAppointments.h"

#include "common/Dates.h"
#include "platform/services/FrenchOrder.h"

#include <algorithm>

namespace labo::absences {

QString monthLine(const QString &day, const QString &laboratory) {
    return u' ' + day + QStringLiteral("      ") + laboratory;
}

QString monthHeading(const QString &month, const QString &year, int count) {
    // For month "Mars" and a count of 3, this gives "Mars <year> : 3 laboratoire(s)".
    return month + u' ' + year + QStringLiteral(" : ") + QString::number(count) +
           QStringLiteral(" laboratoire(s)");
}

Read<QStringList> monthLines(const common::db::Database &base, const QString &doctor, const QString &month,
                             const QString &year) {
    Read<QStringList> out;
    // A closed base yields an empty value with no failure set.
    if (!base.isOpen())
        return out;
    using common::db::RecordSource;
    using common::db::Table;
    // The doctor and the year followed by a blank: the comparison ignores it.
    const RecordSource source = RecordSource(Table::Visite)
                                    .where("Mois", common::Numero_Mois(month))
                                    .where("Medecin", doctor + u' ')
                                    .where("An", year + u' ');
    const std::optional<common::db::Rows> rows = base.select(source);
    // A failed select returns an empty value together with the base's failure, so the caller can
    // tell it from an empty month.
    if (!rows)
        return {{}, DbFailure::of(base)};
    const auto &def = common::db::tableDef(Table::Visite);
    // Column positions come from the table definition, so a row's fields are read by index.
    const int day = def.position("Jour"), laboratory = def.position("Labo");
    QStringList &lines = out.value;
    for (int i = 0; i < rows->size(); ++i)
        lines << monthLine(rows->text(i, day), rows->text(i, laboratory));
    // The whole line is sorted, so the day text, which comes first after the leading space,
    // decides the order before the laboratory name does.
    std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        return platform::compareNames(a, b) < 0;
    });
    return out;
}

} // namespace labo::absences
