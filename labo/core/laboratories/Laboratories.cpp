#include "labo/core/laboratories/Laboratories.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace labo::laboratories {

using common::db::RecordSource;
using common::db::Table;

bool add(common::db::Database &db, const QString &labo, const QStringList &doctors,
             QString *erreur) {
    const bool ok = db.transaction([&] {
        if (!db.insert(Table::Labo, {{QStringLiteral("Labo"), labo}}))
            return false;
        for (const QString &m : doctors)
            if (!db.insert(Table::Passage, {{QStringLiteral("Labo"), labo}, {QStringLiteral("Medecin"), m}}))
                return false;
        return true;
    });
    if (!ok && erreur)
        *erreur = db.lastError();
    return ok;
}

bool remove(common::db::Database &db, const QString &labo, QString *erreur) {
    const bool ok = db.transaction([&] {
        for (Table t : {Table::Labo, Table::Visite, Table::Passage, Table::Produit})
            if (!db.remove(RecordSource(t).where("Labo", labo)))
                return false;
        return true;
    });
    if (!ok && erreur)
        *erreur = db.lastError();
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
