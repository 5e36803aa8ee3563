/*
 * Converts between the stored ProduitsPresentes text and a list of names, reads a
 * doctor–laboratory pair's visits for the panel, and writes the text back. pairVisits keeps each
 * Visit's row id alongside its key, so store can later find that exact row again.
 */
#include "labo/core/products/PresentedProducts.h"

#include "common/Dates.h"

#include <algorithm>

namespace labo::products {

using common::db::DataControl;
using common::db::Table;

QStringList readPresented(const QString &stored) {
    if (stored.isEmpty())
        return {};
    // For example, "A\nB\n" splits into A, B and an empty string, and the empty string is dropped;
    // "A\nB" keeps B.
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
    const auto rows = base.select(appointments::pairVisits(p));
    const common::db::TableDef &visit = common::db::tableDef(Table::Visite);
    if (!rows)
        out.failure = DbFailure::of(base);
    else
        for (int i = 0; i < rows->size(); ++i) {
            // Set by any row read, even one whose date does not parse, since it only tells whether
            // the pair has appointments.
            out.any = true;
            const auto text = [&](QAnyStringView column) { return rows->text(i, visit.position(column)); };
            Visit v{rows->rowid(i), text("Medecin"), text("Labo"), appointments::dateOf(*rows, i),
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
    // A stable sort on date, latest first, so visits on the same day keep their row order.
    std::stable_sort(earlier.begin(), earlier.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (auto &e : earlier)
        out.earlier.push_back(std::move(e.second));
    return out;
}

Storing store(common::db::Database &base, const Visit &visit, const QString &text) {
    // The key finds the visit; the row id makes sure it is the same row.
    DataControl d(base);
    if (!d.open(appointments::pairVisit({visit.doctor, visit.laboratory}, visit.date)))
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
