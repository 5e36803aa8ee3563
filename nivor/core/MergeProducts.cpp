// Products and studies.
#include "core/MergeContext.h"

namespace nivor::detail {

using common::db::Table;

void mergeProducts(Merge &m) {
    // A product is its laboratory and its name, exactly.
    const Keys cible = keysOf(m, m.target, Table::Produit, 0, 2, "lecture de Produit (cible)");
    Statement add(m, m.target,
                  "INSERT INTO \"Produit\" (" + columns(Table::Produit, 0, 2) + ") VALUES (" + parameters(3) + ")",
                  "ajout dans Produit");
    m.ask("lecture de Produit (source)");
    Statement source(m, m.source, "SELECT " + columns(Table::Produit, 0, 2) + " FROM \"Produit\" ORDER BY rowid",
                     "lecture de Produit (source)");
    while (source.next()) {
        if (!cible.contains(keyOf(source, 0, 2))) { // a known product keeps its comment
            for (int p = 0; p < 3; ++p)
                add.bind(p + 1, source.value(p));
            add.write();
        }
        m.show(+1);
    }
}

void mergeStudies(Merge &m) {
    // A study the target already has (same laboratory, doctor, name and
    // dates) is not appended again: a second update changes nothing.
    const Keys cible = keysOf(m, m.target, Table::Etude, 1, 5, "lecture de Etude (cible)");
    Statement add(m, m.target,
                  "INSERT INTO \"Etude\" (" + columns(Table::Etude, 1, 6) + ") VALUES (" + parameters(6) + ")",
                  "ajout dans Etude");
    m.ask("lecture de Etude (source)");
    Statement source(m, m.source, "SELECT " + columns(Table::Etude, 1, 6) + " FROM \"Etude\" ORDER BY rowid",
                     "lecture de Etude (source)");
    while (source.next()) {
        if (cible.contains(keyOf(source, 0, 5)))
            continue;
        for (int p = 0; p < 6; ++p) // the database numbers the new study
            add.bind(p + 1, source.value(p));
        add.write();
    }
}

} // namespace nivor::detail
