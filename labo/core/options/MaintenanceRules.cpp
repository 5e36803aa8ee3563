#include "labo/core/options/MaintenanceRules.h"

#include "common/db/Collation.h"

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
        p.error = db.lastError();
    }
    return p;
}

} // namespace

Purge purgeYear(common::db::Database &db, const QString &medecin, const QString &annee) {
    return purge(db, RecordSource(Table::Visite).where("An", annee).where("Medecin", medecin));
}

Purge purgeCancelled(common::db::Database &db) { return purge(db, RecordSource(Table::Visite_Tmp)); }

QString newLaboratoryName(const QString &reponse) {
    return reponse.trimmed().isEmpty() ? QString() : reponse.toUpper();
}

Rename renameLaboratory(common::db::Database &db, const QString &ancien, const QString &nouveau,
                        QString *erreur) {
    bool doublon = false;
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
            if (!db.update(RecordSource(t).where("Labo", ancien), {{QStringLiteral("Labo"), nouveau}}))
                return false;
        return true;
    });
    if (doublon)
        return Rename::Duplicate;
    if (!ok && erreur)
        *erreur = db.lastError();
    return ok ? Rename::Done : Rename::Failed;
}

} // namespace labo::maintenance
