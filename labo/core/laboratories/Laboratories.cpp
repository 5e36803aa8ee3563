#include "labo/core/laboratories/Laboratories.h"

#include "labo/core/NameRules.h"
#include "platform/services/FrenchOrder.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace labo::laboratories {

using common::db::RecordSource;
using common::db::Table;

QString nameRefusal(const QString &name, const QStringList &listed) {
    switch (names::judge(name, listed)) {
    case names::Verdict::BreaksTheLine: return names::breaksTheLineMessage(QStringLiteral("un laboratoire"));
    case names::Verdict::Listed: return QStringLiteral("Nom déjà présent dans la liste !");
    case names::Verdict::Blank:
    case names::Verdict::Free: break;
    }
    return {};
}

std::optional<QStringList> orderedNames(const common::db::Database &db) {
    // Every card read (a column the key's index does not hold, so that a
    // damaged table is met here), in the key's order: it differs from the
    // French one only by accents and signs, which the sort then moves at
    // little cost.
    QStringList out;
    if (!db.scan(RecordSource(Table::Labo).orderBy("Labo"), {"Labo", "Nom"},
                 [&](const common::db::ScannedRow &r) { out << r.string(0); }))
        return std::nullopt;
    return platform::sortedNames(out);
}

Registration add(common::db::Database &db, const QString &laboratory, const QStringList &doctors) {
    Registration r;
    const bool ok = db.transaction([&] {
        if (!db.insert(Table::Labo, {{QStringLiteral("Labo"), laboratory}})) {
            if (db.lastFailure() == common::db::FailureKind::KeyRefused)
                r.outcome = Registration::Outcome::NameTaken;
            return false;
        }
        for (const QString &m : doctors)
            if (!db.insert(Table::Passage, {{QStringLiteral("Labo"), laboratory}, {QStringLiteral("Medecin"), m}})) {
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
        const auto stored = db.select(RecordSource(Table::Labo).where("Labo", laboratory));
        r.name = stored && !stored->empty() ? stored->text(0, 0) : laboratory;
    }
    return r;
}

bool remove(common::db::Database &db, const QString &laboratory, DbFailure *failure) {
    const bool ok = db.transaction([&] {
        for (Table t : {Table::Labo, Table::Visite, Table::Passage, Table::Produit})
            if (!db.remove(RecordSource(t).where("Labo", laboratory)))
                return false;
        return true;
    });
    if (!ok && failure)
        *failure = DbFailure::of(db);
    return ok;
}

int quickSearch(const QStringList &items, const QString &prefix) {
    const QString key = prefix.toUpper();
    for (int i = 0; i < items.size(); ++i)
        if (items[i].toUpper().startsWith(key))
            return i;
    return -1;
}

QString laboratoryOfTodayLine(const QString &line) { return line.section(u'(', 0, 0).trimmed(); }

int positionOf(const QStringList &names, const QString &laboratory) {
    if (const qsizetype exact = names.indexOf(laboratory); exact >= 0)
        return int(exact);
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names::sameName(names[i], laboratory))
            return int(i);
    return -1;
}

Photo readPhoto(const QString &path, QImage *image) {
    *image = QImage();
    if (path.isEmpty())
        return Photo::NoPath;
    const QFileInfo f(path);
    // A path relative or from another system, or a folder not mounted, says
    // nothing about the file.
    if (!f.isAbsolute() || !f.absoluteDir().exists())
        return Photo::Unavailable;
    if (!f.exists()) // a link leads elsewhere, maybe where nothing is mounted now
        return f.isSymLink() ? Photo::Unavailable : Photo::Wrong;
    // Only a regular file is read: a device or a pipe would never end.
    if (!f.isFile())
        return Photo::Wrong;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    *image = reader.read();
    if (!image->isNull())
        return Photo::Shown;
    const auto error = reader.error();
    return error == QImageReader::UnsupportedFormatError || error == QImageReader::InvalidDataError
              ? Photo::Wrong
              : Photo::Unavailable;
}

} // namespace labo::laboratories
