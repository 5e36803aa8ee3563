#include "labo/core/products/PresentedProducts.h"

#include "common/Dates.h"

#include <algorithm>

namespace labo::products {

using common::db::DataControl;
using common::db::RecordSource;
using common::db::Table;

QStringList readPresented(const QString &stored) {
    if (stored.isEmpty())
        return {};
    QStringList names = stored.split(QLatin1Char('\n'));
    if (names.last().isEmpty())
        names.removeLast(); // what follows the final line feed
    return names;
}

QString toStored(const QStringList &names) {
    QString out;
    for (const QString &n : names)
        out += n + QLatin1Char('\n');
    return out;
}

PairVisits pairVisits(const common::db::Database &base, const appointments::Pair &p, const QDate &today) {
    PairVisits out;
    std::vector<std::pair<QDate, Visit>> earlier;
    const auto rows = base.select(RecordSource(Table::Visite).where("Labo", p.laboratory).where("Medecin", p.doctor));
    const common::db::TableDef &visit = common::db::tableDef(Table::Visite);
    if (!rows)
        out.failure = DbFailure::of(base);
    else
        for (int i = 0; i < rows->size(); ++i) {
            out.any = true;
            const auto text = [&](QAnyStringView column) { return rows->text(i, visit.position(column)); };
            Visit v{rows->rowid(i), text("Medecin"), text("Labo"),
                    text("Jour") + QLatin1Char('/') + text("Mois") + QLatin1Char('/') + text("An"),
                    text("ProduitsPresentes")};
            const std::optional<QDate> d = common::parseDate(v.date);
            if (!d)
                continue;
            if (*d == today) {
                out.today = std::move(v);
                break;
            }
            if (*d < today)
                earlier.emplace_back(*d, std::move(v));
        }
    std::stable_sort(earlier.begin(), earlier.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (auto &e : earlier)
        out.earlier.push_back(std::move(e.second));
    return out;
}

Storing store(common::db::Database &base, const Visit &visit, const QString &text) {
    // The key finds the visit; the row id makes sure it is the same row.
    const RecordSource row = RecordSource(Table::Visite)
                                 .where("Medecin", visit.doctor)
                                 .where("Labo", visit.laboratory)
                                 .where("Jour", visit.date.mid(0, 2))
                                 .where("Mois", visit.date.mid(3, 2))
                                 .where("An", visit.date.mid(6, 4));
    DataControl d(base);
    if (!d.open(row))
        return Storing::Failed;
    for (bool ok = d.moveFirst(); ok; ok = d.moveNext())
        if (d.rowid() == visit.rowid)
            return d.edit() && d.setValue("ProduitsPresentes", text) && d.update() ? Storing::Stored
                                                                                   : Storing::Failed;
    return Storing::Gone;
}

QString presentedMessage(const QString &date, const QString &laboratory, const QString &stored) {
    return QStringLiteral("Produits présentés le ") + date + QStringLiteral(" par ") + laboratory +
           QStringLiteral("\n\n") + stored;
}

} // namespace labo::products
