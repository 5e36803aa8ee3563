/*
 * Reads the Labo table for the representative search: the representatives' names in Nom order with
 * a count of every row, and the laboratory of one named representative. Both give nullopt when the
 * select fails.
 */
#include "labo/core/laboratories/RepresentativeSearch.h"

namespace labo::laboratories {

using common::db::RecordSource;
using common::db::Table;

std::optional<Representatives> representatives(const common::db::Database &db) {
    const RecordSource source = RecordSource(Table::Labo).orderBy("Nom");
    const auto rows = db.select(source);
    if (!rows)
        return std::nullopt;
    const int name = source.def().position("Nom");
    Representatives out;
    // Counts every row read, even those whose empty Nom keeps them out of names.
    out.laboratories = rows->size();
    for (int r = 0; r < rows->size(); ++r)
        if (const QString n = rows->text(r, name); !n.isEmpty())
            out.names << n;
    return out;
}

std::optional<QString> laboratoryOfRepresentative(const common::db::Database &db, const QString &name) {
    const RecordSource source = RecordSource(Table::Labo).where("Nom", name).inTableOrder();
    const auto rows = db.select(source);
    if (!rows)
        return std::nullopt;
    // An empty result means the name no longer matches any row; with several matches the first in
    // table order wins.
    return rows->empty() ? QString() : rows->text(0, source.def().position("Labo"));
}

} // namespace labo::laboratories
