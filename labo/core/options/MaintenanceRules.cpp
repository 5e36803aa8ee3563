#include "labo/core/options/MaintenanceRules.h"

#include "common/db/Collation.h"
#include "labo/core/NameRules.h"

#include <optional>

namespace labo::maintenance {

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
        return p.count == 0 || db.remove(rows).has_value();
    });
    if (!p.ok) {
        p.count = 0;
        p.failure = DbFailure::of(db);
    }
    return p;
}

} // namespace

Purge purgeYear(common::db::Database &db, const QString &medecin, const QString &annee) {
    return purge(db, RecordSource(Table::Visite).where("An", annee).where("Medecin", medecin));
}

Purge purgeCancelled(common::db::Database &db) { return purge(db, RecordSource(Table::Visite_Tmp)); }

Read<bool> anyCancelled(const common::db::Database &db) {
    const std::optional<qint64> n = db.count(RecordSource(Table::Visite_Tmp));
    if (!n)
        return {false, DbFailure::of(db)};
    return {*n > 0, {}};
}

QString newLaboratoryName(const QString &reponse) {
    const QString nom = reponse.toUpper();
    return names::judge(nom, {}) == names::Verdict::Blank ? QString() : nom;
}

Renaming renameLaboratory(common::db::Database &db, const QString &ancien, const QString &nouveau) {
    Renaming r;
    bool doublon = false;
    std::optional<Table> refusedIn;
    const bool ok = db.transaction([&] {
        if (!common::db::sameText(ancien, nouveau)) {
            const auto n = db.count(RecordSource(Table::Labo).where("Labo", nouveau));
            if (!n)
                return false;
            doublon = *n > 0;
            if (doublon)
                return false;
        }
        for (Table t : {Table::Labo, Table::Visite, Table::Passage, Table::Produit, Table::Etude})
            if (!db.update(RecordSource(t).where("Labo", ancien), {{QStringLiteral("Labo"), nouveau}})) {
                if (db.lastFailure() == common::db::FailureKind::KeyRefused)
                    refusedIn = t;
                return false;
            }
        return true;
    });
    if (ok)
        r.outcome = Rename::Done;
    else if (doublon || refusedIn == Table::Labo)
        r.outcome = Rename::Duplicate;
    else if (refusedIn) {
        r.outcome = Rename::RowsLeft;
        r.rowsLeftIn = *refusedIn;
    } else
        r.failure = DbFailure::of(db);
    return r;
}

} // namespace labo::maintenance
