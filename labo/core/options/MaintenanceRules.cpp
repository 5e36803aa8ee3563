/*
 * Runs the maintenance commands on the database, each inside db.transaction so that a failed step
 * leaves nothing changed. The shared purge helper counts a source's rows, then deletes them.
 * renameLaboratory checks for a clash, rewrites the Labo column table by table, then sorts any
 * failure into an outcome from what the transaction recorded.
 */
#include "labo/core/options/MaintenanceRules.h"

#include "common/db/Collation.h"
#include "labo/core/NameRules.h"

#include <optional>

namespace labo::options {

using common::db::RecordSource;
using common::db::Table;

namespace {

Purge purge(common::db::Database &db, const RecordSource &rows) {
    Purge p;
    p.ok = db.transaction([&] {
        const auto n = db.count(rows);
        if (!n)
            return false;
        p.count = *n;
        // With no row to delete the removal is skipped, and a count of zero still commits as
        // success.
        return p.count == 0 || db.remove(rows).has_value();
    });
    if (!p.ok) {
        // A failed transaction reports no count, since nothing was deleted.
        p.count = 0;
        p.failure = DbFailure::of(db);
    }
    return p;
}

} // namespace

Purge purgeYear(common::db::Database &db, const QString &doctor, const QString &year) {
    return purge(db, RecordSource(Table::Visite).where("An", year).where("Medecin", doctor));
}

Purge purgeCancelled(common::db::Database &db) { return purge(db, RecordSource(Table::Visite_Tmp)); }

Read<bool> anyCancelled(const common::db::Database &db) {
    const std::optional<qint64> n = db.count(RecordSource(Table::Visite_Tmp));
    if (!n)
        return {false, DbFailure::of(db)};
    return {*n > 0, {}};
}

QString newLaboratoryName(const QString &answer) {
    const QString name = answer.toUpper();
    // judge gets an empty list, so only blankness decides; the returned name keeps its blanks.
    return names::judge(name, {}) == names::Verdict::Blank ? QString() : name;
}

Renaming renameLaboratory(common::db::Database &db, const QString &oldName, const QString &newName) {
    Renaming r;
    bool duplicate = false;
    std::optional<Table> refusedIn;
    const bool ok = db.transaction([&] {
        // When the database takes both names as equal, as in a change of letter case only, the
        // clash check is skipped: the one match would be the laboratory itself.
        if (!common::db::sameText(oldName, newName)) {
            const auto n = db.count(RecordSource(Table::Labo).where("Labo", newName));
            if (!n)
                return false;
            duplicate = *n > 0;
            if (duplicate)
                return false;
        }
        for (Table t : {Table::Labo, Table::Visite, Table::Passage, Table::Produit, Table::Etude})
            if (!db.update(RecordSource(t).where("Labo", oldName), {{QStringLiteral("Labo"), newName}})) {
                // A key refusal records its table so that a clash in Labo can be told from
                // leftover rows elsewhere; any other failure leaves refusedIn empty and ends as
                // Failed.
                if (db.lastFailure() == common::db::FailureKind::KeyRefused)
                    refusedIn = t;
                return false;
            }
        return true;
    });
    if (ok)
        r.outcome = Rename::Done;
    else if (duplicate || refusedIn == Table::Labo)
        r.outcome = Rename::Duplicate;
    else if (refusedIn) {
        r.outcome = Rename::RowsLeft;
        r.rowsLeftIn = *refusedIn;
    } else
        r.failure = DbFailure::of(db);
    return r;
}

} // namespace labo::options
