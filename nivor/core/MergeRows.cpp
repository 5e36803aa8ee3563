// Appointments, cancellations, products and studies: the source's rows the
// target lacks are added. Rows are the same when the texts of their key
// columns are the same exactly (letter case and blanks count), the
// secretary's laboratory read in the doctor's spelling when he knows it; an
// appointment or a product the table's key holds already (the doctor has it
// in other letter case) is his as well.
#include "nivor/core/MergeContext.h"

#include <vector>

namespace nivor::detail {

using common::db::Table;
using common::db::tableDef;

namespace {

constexpr int AppointmentKey = 5; // Medecin, Labo, Jour, Mois, An

// Adds to the target each source row of `table` whose key no target row
// has: columns [first, first + copied) are copied, the first `keyed` of them
// make the key. Rows added are not compared with the next ones, and name
// their laboratory as the doctor does. `each` follows every source row, with
// its key.
void addMissing(Merge &m, Table table, int first, int copied, int keyed,
                const std::function<void(std::string &&key)> &each = {}) {
    const QByteArray name(tableDef(table).name);
    const Keys target = keysOf(m, m.target, table, first, keyed, "lecture de " + name + " (cible)");
    const QByteArray cols = columns(table, first, first + copied - 1);
    Statement add(m, m.target, "INSERT INTO " + quoted(table) + " (" + cols + ") VALUES (" + parameters(copied) + ")",
                  "ajout dans " + name);
    const QByteArray reading = "lecture de " + name + " (source)";
    m.ask(reading);
    Statement source(m, m.source, "SELECT " + cols + " FROM " + quoted(table) + " ORDER BY rowid", reading);
    const int labo = laboColumn(table, first);
    while (source.next()) {
        const std::string *spelling = labo >= 0 && labo < copied ? m.labos.spellingOf(source, labo) : nullptr;
        std::string key = keyOf(source, 0, keyed, labo, spelling);
        if (!target.contains(key)) { // a row the target has is left as it is
            for (int p = 0; p < copied; ++p)
                if (p == labo && spelling)
                    add.bind(p + 1, *spelling);
                else
                    add.bind(p + 1, source.value(p));
            if (add.write() == Statement::Written::Refused)
                m.skip([&] { return describe(table, source, first); });
        }
        if (each)
            each(std::move(key));
    }
}

} // namespace

void mergeAppointments(Merge &m, Keys &sourceAppointments) {
    addMissing(m, Table::Visite, 0, 7, AppointmentKey, [&](std::string &&key) {
        sourceAppointments.insert(std::move(key));
        m.show(+1);
    });
}

void deleteCancelled(Merge &m, const Keys &sourceAppointments) {
    if (!m.sourceHas(Table::Visite_Tmp))
        return; // a source made before the table has no cancellations
    const Keys cancelled =
        keysOf(m, m.source, Table::Visite_Tmp, 0, AppointmentKey, "lecture de Visite_Tmp (source)");
    if (cancelled.empty())
        return;
    // An appointment cancelled, then booked again on the secretary's
    // workstation is in her appointments too: it stays.
    std::vector<std::pair<long long, QString>> doomed; // with the cancellation, named
    {
        m.ask("lecture de Visite (cible)");
        Statement walk(m, m.target,
                       "SELECT rowid, " + columns(Table::Visite, 0, AppointmentKey - 1) +
                           " FROM \"Visite\" ORDER BY rowid",
                       "lecture de Visite (cible)");
        while (walk.next()) {
            const std::string key = keyOf(walk, 1, AppointmentKey);
            if (cancelled.contains(key) && !sourceAppointments.contains(key))
                doomed.emplace_back(walk.integer(0), describe(Table::Visite_Tmp, walk, -1));
        }
    }
    Statement remove(m, m.target, "DELETE FROM \"Visite\" WHERE rowid = ?1", "suppression dans Visite");
    for (const auto &[rowid, cancellation] : doomed) {
        remove.bindInt(1, rowid);
        if (remove.write() == Statement::Written::Yes)
            m.show(-1);
        else
            m.skip([&] { return cancellation; });
    }
}

void copyCancellations(Merge &m) {
    if (!m.sourceHas(Table::Visite_Tmp))
        return;
    // The products presented stay behind.
    addMissing(m, Table::Visite_Tmp, 0, AppointmentKey, AppointmentKey, [&](std::string &&) { m.show(+1); });
}

void mergeProducts(Merge &m) {
    // A product is its laboratory and its name; a known one keeps its comment.
    addMissing(m, Table::Produit, 0, 3, 2, [&](std::string &&) { m.show(+1); });
}

void mergeStudies(Merge &m) {
    if (!m.sourceHas(Table::Etude))
        return; // a source made before the table has no studies
    // A study the target already has (same laboratory, doctor, name and
    // dates) is not appended again: a second update changes nothing. The
    // database numbers the new ones.
    addMissing(m, Table::Etude, 1, 6, 5);
}

} // namespace nivor::detail
