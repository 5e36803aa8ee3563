// Appointments and cancellations. Two rows are the same appointment when
// their doctor, laboratory, day, month and year are the same texts exactly.
#include "core/MergeContext.h"

#include <vector>

namespace nivor::detail {

using common::db::Table;

namespace {
constexpr int KeyColumns = 5; // Medecin, Labo, Jour, Mois, An
}

void mergeAppointments(Merge &m, Keys &sourceAppointments) {
    const Keys cible = keysOf(m, m.target, Table::Visite, 0, KeyColumns, "lecture de Visite (cible)");
    Statement add(m, m.target,
                  "INSERT INTO \"Visite\" (" + columns(Table::Visite, 0, 6) + ") VALUES (" + parameters(7) + ")",
                  "ajout dans Visite");
    m.ask("lecture de Visite (source)");
    Statement source(m, m.source, "SELECT " + columns(Table::Visite, 0, 6) + " FROM \"Visite\" ORDER BY rowid",
                     "lecture de Visite (source)");
    while (source.next()) {
        std::string key = keyOf(source, 0, KeyColumns);
        if (!cible.contains(key)) { // an appointment the target has is left as it is
            for (int p = 0; p < 7; ++p)
                add.bind(p + 1, source.value(p));
            add.write();
        }
        sourceAppointments.insert(std::move(key));
        m.show(+1);
    }
}

void deleteCancelled(Merge &m, const Keys &sourceAppointments) {
    const Keys cancelled = keysOf(m, m.source, Table::Visite_Tmp, 0, KeyColumns, "lecture de Visite_Tmp (source)");
    if (cancelled.empty())
        return;
    // An appointment cancelled, then booked again on the secretary's
    // workstation is in her appointments too: it stays.
    std::vector<long long> doomed;
    {
        m.ask("lecture de Visite (cible)");
        Statement walk(m, m.target,
                       "SELECT rowid, " + columns(Table::Visite, 0, KeyColumns - 1) + " FROM \"Visite\" ORDER BY rowid",
                       "lecture de Visite (cible)");
        while (walk.next()) {
            const std::string key = keyOf(walk, 1, KeyColumns);
            if (cancelled.contains(key) && !sourceAppointments.contains(key))
                doomed.push_back(walk.integer(0));
        }
    }
    Statement remove(m, m.target, "DELETE FROM \"Visite\" WHERE rowid = ?1", "suppression dans Visite");
    for (const long long rowid : doomed) {
        remove.bindInt(1, rowid);
        if (remove.write())
            m.show(-1);
    }
}

void copyCancellations(Merge &m) {
    const Keys cible = keysOf(m, m.target, Table::Visite_Tmp, 0, KeyColumns, "lecture de Visite_Tmp (cible)");
    Statement add(m, m.target,
                  "INSERT INTO \"Visite_Tmp\" (" + columns(Table::Visite_Tmp, 0, KeyColumns - 1) + ") VALUES (" +
                      parameters(KeyColumns) + ")",
                  "ajout dans Visite_Tmp");
    m.ask("lecture de Visite_Tmp (source)");
    Statement source(m, m.source,
                     "SELECT " + columns(Table::Visite_Tmp, 0, KeyColumns - 1) + " FROM \"Visite_Tmp\" ORDER BY rowid",
                     "lecture de Visite_Tmp (source)");
    while (source.next()) {
        if (!cible.contains(keyOf(source, 0, KeyColumns))) { // the products presented stay behind
            for (int p = 0; p < KeyColumns; ++p)
                add.bind(p + 1, source.value(p));
            add.write();
        }
        m.show(+1);
    }
}

} // namespace nivor::detail
