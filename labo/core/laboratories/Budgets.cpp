/*
 * Reads the Labo table in table order, keeps the laboratory name and budget text of each row whose
 * budget is not empty, and gives nullopt when the select fails.
 */
#include "labo/core/laboratories/Budgets.h"

namespace labo::laboratories {

using common::db::RecordSource;
using common::db::Table;

std::optional<std::vector<Budget>> budgets(const common::db::Database &db) {
    const RecordSource source = RecordSource(Table::Labo).inTableOrder();
    const auto rows = db.select(source);
    if (!rows)
        return std::nullopt;
    // Columns are found by name in the source's definition, not by fixed index.
    const int laboratory = source.def().position("Labo"), budget = source.def().position("Budget");
    std::vector<Budget> out;
    for (int r = 0; r < rows->size(); ++r)
        if (const QString b = rows->text(r, budget); !b.isEmpty())
            out.push_back({rows->text(r, laboratory), b});
    return out;
}

} // namespace labo::laboratories
