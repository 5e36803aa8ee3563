#include "tests/nivor/NivorFixture.h"

#include "common/update/FolderSteps.h"
#include "common/db/Database.h"
#include "common/db/DatabaseFiles.h"
#include "common/db/Schema.h"
#include "common/update/FolderSteps.h"
#include "tests/support/KeylessDatabase.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace common::db;

namespace {

// Returns a QTemporaryDir template whose trailing "XXXXXX" is replaced by a unique suffix; Memory
// falls back to the temp path when /dev/shm is absent or not writable.
QString rootTemplate(Practice::Storage storage) {
    const QString base = storage == Practice::Storage::Memory && QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                             ? QStringLiteral("/dev/shm")
                             : QDir::tempPath();
    return QDir(base).filePath(QStringLiteral("nivor-test-XXXXXX"));
}

// The bytes of a database holding the rows of the statements, made once.
QByteArray databaseBytes(const QStringList &sql, Practice::Made keys) {
    // Static, so each distinct database is built once per test process and later calls only copy
    // the stored bytes.
    static QHash<QString, QByteArray> made;
    // Joining with NUL keeps {"a","bc"} and {"ab","c"} apart unless a statement holds a NUL, and
    // the appended Made number separates the same SQL made both ways.
    const QString key = sql.join(QChar(0)) + QString::number(int(keys));
    if (const auto it = made.constFind(key); it != made.constEnd())
        return *it;
    // The scratch directory is removed on return, which is why the bytes are read out before then.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("x.mdb"));
    QString error;
    // A failure marks the test failed and returns empty bytes without caching them, so a later
    // call tries again.
    if (!createEmptyDatabase(path, &error)) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    // The secretary's copy is only read; the doctor's database gets the keys
    // its rows allow when the merge opens it.
    if (keys == Practice::Made::BeforeTheKeys)
        removeKeys(path, sql);
    else
        execRaw(path, sql);
    return made[key] = readBytes(path);
}

} // namespace

// root is declared before folder, so it is built first; folder's path depends on root.path()
// already existing.
Practice::Practice(Storage storage) : root(rootTemplate(storage)), folder(QDir(root.path()).filePath("prog")) {
    // The whole tree goes away with root when the Practice is destroyed.
    QDir().mkpath(folder.dir);
}

void Practice::database(const QString &name, const QStringList &sql, Made made) const {
    writeBytes(file(name), databaseBytes(sql, made));
}

// Every line, the last included, ends in CRLF and is written as UTF-8.
void Practice::doctors(const QStringList &lines) const {
    QFile f(folder.doctors());
    // ASSERT_TRUE in a void function returns early, leaving the file unwritten.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString &l : lines)
        f.write(l.toUtf8() + "\r\n");
}

// A script that only exits with status 0.
void Practice::placeUpdateProgram() const { writeBytes(folder.updateProgram(), "#!/bin/sh\nexit 0\n"); }

void Practice::placeStandInLabo() const {
    const QString path = folder.mainProgram();
    // dirname "$0" puts labo-started.txt beside the script, so a test can see a run made by
    // another process.
    writeBytes(path, "#!/bin/sh\necho started >> \"$(dirname \"$0\")/labo-started.txt\"\n");
    // Adds owner and group execute bits so the script can be started directly.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup);
}

// Opens the database afresh for each query. On an open or prepare failure, records a non-fatal
// failure and returns an empty list.
QStringList Practice::rows(const QString &name, const QString &sql) const {
    QStringList out;
    OpenOptions o;
    o.readOnly = true;
    OpenResult r = Database::open(file(name), o);
    if (!r) {
        ADD_FAILURE() << r.message.toStdString();
        return out;
    }
    sqlite3_stmt *st = nullptr;
    // Length -1 makes SQLite read the statement up to its terminating NUL.
    if (sqlite3_prepare_v2(r.db.handle(), sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(r.db.handle());
        return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList cols;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            cols << (sqlite3_column_type(st, c) == SQLITE_NULL
                         ? QStringLiteral("NULL")
                         : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))));
        out << cols.join(QLatin1Char('|'));
    }
    sqlite3_finalize(st);
    return out;
}

QStringList Practice::dump(const QString &name) const {
    QStringList out;
    // Each table contributes a "# name" header and then its rows in rowid order, so two dumps
    // match only when every table holds the same rows in the same insertion order.
    for (Table t : allTables) {
        out << QStringLiteral("# ") + tableName(t);
        out << rows(name, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(tableName(t)));
    }
    return out;
}

QStringList secretarySql(bool repeats) {
    QStringList sql{
        // Known, with a blank after the name, and new.
        "INSERT INTO Labo (Labo, Nom, Tel, Adresse, Enfant, Marie) VALUES "
        "('ALPHA ', 'Zoé Lefèvre', '01 02 03 04 05', 'rue B', 0, 1), ('GAMMA', 'Max', '06', 'rue G', 1, 1)",
        "INSERT INTO Passage VALUES ('ALPHA', 'DUPONT', '0', 1, '05/05/2025', 0), "
        "('ALPHA', 'MARTIN', '4', 0, NULL, 1), ('GAMMA', 'DUPONT', '2', 0, NULL, 0), "
        "('GAMMA', 'LEROY', '9', 0, '', 0)",
        // One already known, one new, one joining to the same letters as
        // another, a re-booked one.
        "INSERT INTO Visite VALUES ('DUPONT', 'ALPHA', '10', '03', '2025', 'SEC\n', '10h00'), "
        "('DUPONT', 'GAMMA', '11', '03', '2025', NULL, NULL), "
        "('DRAB', 'LABO', '03', '04', '2025', NULL, NULL), ('DUPONT', 'BETA', '14', '03', '2025', NULL, '14h00')",
        "INSERT INTO Visite_Tmp VALUES ('DUPONT', 'BETA', '12', '03', '2025', 'P\n'), "
        "('DUPONT', 'BETA', '14', '03', '2025', NULL), ('MARTIN', 'ALPHA', '01', '01', '2025', NULL)",
        "INSERT INTO Produit VALUES ('ALPHA', 'DOLIPRANE', 'sec'), ('GAMMA', 'ASPIRINE', 'x')",
        "INSERT INTO Etude (Labo, Medecin, NomEtude, DateDebut, DateFin, Commentaire) VALUES "
        "('ALPHA', 'DUPONT', 'E1', '01/2025', '01/06/2025', 'sec'), "
        "('GAMMA', 'DUPONT', 'E2', '02/2025', '01/09/2025', NULL)",
    };
    // The three extra rows differ from the doctor's only in letter case: "alpha", "dupont",
    // "doliprane".
    if (repeats)
        sql << "INSERT INTO Labo (Labo, Nom, Enfant, Marie) VALUES ('alpha', 'Léa', 1, 0)"
            << "INSERT INTO Visite VALUES ('dupont', 'ALPHA', '10', '03', '2025', NULL, NULL)"
            << "INSERT INTO Produit VALUES ('ALPHA', 'doliprane', NULL)";
    return sql;
}

// Overlaps the secretary's rows on purpose; for instance, ('DRA', 'BLABO') here and her ('DRAB',
// 'LABO') both join to "DRABLABO".
QStringList doctorSql() {
    return {
        "INSERT INTO Labo (Labo, Nom, Tel, Adresse, Enfant, Marie) VALUES ('ALPHA', NULL, '', 'rue A', 1, 0), "
        "('BETA', 'Bob', NULL, NULL, 0, 0)",
        "INSERT INTO Passage VALUES ('ALPHA', 'DUPONT', '6', 0, '', 0), ('ALPHA', 'MARTIN', '3', 0, '', 1), "
        "('BETA', 'DUPONT', '1', 0, '', 0)",
        "INSERT INTO Visite VALUES ('DUPONT', 'ALPHA', '10', '03', '2025', 'DOC\n', '09h00'), "
        "('DRA', 'BLABO', '03', '04', '2025', NULL, NULL), ('DUPONT', 'BETA', '12', '03', '2025', NULL, NULL), "
        "('DUPONT', 'BETA', '14', '03', '2025', 'garde\n', NULL), ('DUPONT', 'BETA', '13', '03', '2025', NULL, NULL)",
        "INSERT INTO Visite_Tmp VALUES ('MARTIN', 'ALPHA', '01', '01', '2025', NULL)",
        "INSERT INTO Produit VALUES ('ALPHA', 'DOLIPRANE', 'doc')",
        "INSERT INTO Etude (Labo, Medecin, NomEtude, DateDebut, DateFin, Commentaire) VALUES "
        "('ALPHA', 'DUPONT', 'E1', '01/2025', '01/06/2025', 'doc')",
    };
}

void writeSmallPractice(const Practice &p, bool repeats) {
    p.database(QStringLiteral("Labo.mdb"), secretarySql(repeats));
    // Only the doctor's database is made with the keys; the secretary's is made before them, so it
    // may hold repeats.
    p.database(QStringLiteral("Copie de Labo.mdb"), doctorSql(), Practice::Made::WithTheKeys);
    // "dupont" is lower case while the rows say "DUPONT".
    p.doctors({QStringLiteral("dupont"), QStringLiteral("MARTIN")});
    p.placeUpdateProgram();
    // Marked last, after every file is in place.
    ASSERT_TRUE(common::update::markUpdate(p.folder));
}

bool laboStartup(const common::update::Folder &f) {
    // An exchange of names left half done is completed first.
    if (QFileInfo::exists(f.exchangeName()) && QFileInfo::exists(f.source()) != QFileInfo::exists(f.target()))
        common::update::recoverFolder(f);
    // Returns before any clean-up, so the hand-over files stay as they are for the update program.
    if (common::update::updatePending(f))
        return true;
    common::update::dropStaleMark(f);
    // When only the target exists, it takes the source's name back.
    if (!QFileInfo::exists(f.source()) && QFileInfo::exists(f.target()))
        renameDatabase(f.target(), f.source());
    common::update::parkUpdateProgram(f);
    return false;
}
