#include "labo/core/laboratories/Laboratories.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace labo::laboratories {

using common::db::RecordSource;
using common::db::Table;

Registration add(common::db::Database &db, const QString &labo, const QStringList &doctors) {
    Registration r;
    const bool ok = db.transaction([&] {
        if (!db.insert(Table::Labo, {{QStringLiteral("Labo"), labo}})) {
            if (db.lastFailure() == common::db::FailureKind::KeyRefused)
                r.outcome = Registration::Outcome::NameTaken;
            return false;
        }
        for (const QString &m : doctors)
            if (!db.insert(Table::Passage, {{QStringLiteral("Labo"), labo}, {QStringLiteral("Medecin"), m}})) {
                if (db.lastFailure() == common::db::FailureKind::KeyRefused) {
                    r.outcome = Registration::Outcome::RightsLeft;
                    r.other = m;
                }
                return false;
            }
        return true;
    });
    if (ok) {
        r.outcome = Registration::Outcome::Registered;
        return r;
    }
    r.failure = DbFailure::of(db);
    if (r.outcome == Registration::Outcome::NameTaken) {
        const auto stored = db.select(RecordSource(Table::Labo).where("Labo", labo));
        r.name = stored && !stored->empty() ? stored->text(0, 0) : labo;
    }
    return r;
}

bool remove(common::db::Database &db, const QString &labo, DbFailure *failure) {
    const bool ok = db.transaction([&] {
        for (Table t : {Table::Labo, Table::Visite, Table::Passage, Table::Produit})
            if (!db.remove(RecordSource(t).where("Labo", labo)))
                return false;
        return true;
    });
    if (!ok && failure)
        *failure = DbFailure::of(db);
    return ok;
}

int quickSearch(const QStringList &items, const QString &debut) {
    const QString cle = debut.toUpper();
    for (int i = 0; i < items.size(); ++i)
        if (items[i].toUpper().startsWith(cle))
            return i;
    return -1;
}

QString laboratoryOfTodayLine(const QString &ligne) { return ligne.section(u'(', 0, 0).trimmed(); }

Photo readPhoto(const QString &chemin, QImage *image) {
    *image = QImage();
    if (chemin.isEmpty())
        return Photo::NoPath;
    const QFileInfo f(chemin);
    // Only a regular file is read: a device or a pipe would never end.
    if (f.isFile()) {
        QImageReader lecteur(chemin);
        *image = lecteur.read();
        return image->isNull() ? Photo::Unreadable : Photo::Shown;
    }
    // A path relative or from another system, or a folder not mounted, says
    // nothing about the file: it is kept.
    if (f.isAbsolute() && !f.exists() && !f.isSymLink() && f.absoluteDir().exists())
        return Photo::Gone;
    return Photo::Unreadable;
}

} // namespace labo::laboratories
