#include "NivorFixture.h"

#include "core/FolderSteps.h"
#include "db/Database.h"
#include "db/DatabaseFiles.h"
#include "db/Schema.h"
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

QString rootTemplate(Practice::Storage storage) {
    const QString base = storage == Practice::Storage::Memory && QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                             ? QStringLiteral("/dev/shm")
                             : QDir::tempPath();
    return QDir(base).filePath(QStringLiteral("nivor-test-XXXXXX"));
}

// The bytes of a database holding the rows of the statements, made once.
QByteArray databaseBytes(const QStringList &sql) {
    static QHash<QString, QByteArray> made;
    const QString key = sql.join(QChar(0));
    if (const auto it = made.constFind(key); it != made.constEnd())
        return *it;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("x.mdb"));
    QString error;
    if (!createEmptyDatabase(path, &error)) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    // Files made before the keys: the rules are the merge's, whatever rows the files hold.
    removeKeys(path);
    OpenResult r = Database::open(path);
    for (const QString &s : sql) {
        char *msg = nullptr;
        if (sqlite3_exec(r.db.handle(), s.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK)
            ADD_FAILURE() << s.toStdString() << ": " << (msg ? msg : "");
        sqlite3_free(msg);
    }
    r.db.close();
    return made[key] = readBytes(path);
}

} // namespace

Practice::Practice(Storage storage) : root(rootTemplate(storage)), folder(QDir(root.path()).filePath("prog")) {
    QDir().mkpath(folder.dir);
}

void Practice::database(const QString &name, const QStringList &sql) const {
    writeBytes(file(name), databaseBytes(sql));
}

void Practice::doctors(const QStringList &lines) const {
    QFile f(folder.doctors());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString &l : lines)
        f.write(l.toUtf8() + "\r\n");
}

void Practice::placeUpdateProgram() const { writeBytes(folder.updateProgram(), "#!/bin/sh\nexit 0\n"); }

void Practice::placeStandInLabo() const {
    const QString path = folder.mainProgram();
    writeBytes(path, "#!/bin/sh\necho started >> \"$(dirname \"$0\")/labo-started.txt\"\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup);
}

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
    for (Table t : allTables) {
        out << QStringLiteral("# ") + tableName(t);
        out << rows(name, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(tableName(t)));
    }
    return out;
}

QStringList secretarySql() {
    return {
        // Known (other letter case is not known), new, and a blank after the name.
        "INSERT INTO Labo (Labo, Nom, Tel, Adresse, Enfant, Marie) VALUES "
        "('ALPHA ', 'Zoé Lefèvre', '01 02 03 04 05', 'rue B', 0, 1), ('alpha', 'Léa', NULL, NULL, 1, 0), "
        "('GAMMA', 'Max', '06', 'rue G', 1, 1)",
        "INSERT INTO Passage VALUES ('ALPHA', 'DUPONT', '0', 1, '05/05/2025', 0), "
        "('ALPHA', 'MARTIN', '4', 0, NULL, 1), ('GAMMA', 'DUPONT', '2', 0, NULL, 0), "
        "('GAMMA', 'LEROY', '9', 0, '', 0)",
        // One already known, one new, one in lower case, one joining to the
        // same letters as another, a re-booked one.
        "INSERT INTO Visite VALUES ('DUPONT', 'ALPHA', '10', '03', '2025', 'SEC\n', '10h00'), "
        "('DUPONT', 'GAMMA', '11', '03', '2025', NULL, NULL), ('dupont', 'ALPHA', '10', '03', '2025', NULL, NULL), "
        "('DRAB', 'LABO', '03', '04', '2025', NULL, NULL), ('DUPONT', 'BETA', '14', '03', '2025', NULL, '14h00')",
        "INSERT INTO Visite_Tmp VALUES ('DUPONT', 'BETA', '12', '03', '2025', 'P\n'), "
        "('DUPONT', 'BETA', '14', '03', '2025', NULL), ('MARTIN', 'ALPHA', '01', '01', '2025', NULL)",
        "INSERT INTO Produit VALUES ('ALPHA', 'DOLIPRANE', 'sec'), ('ALPHA', 'doliprane', NULL), "
        "('GAMMA', 'ASPIRINE', 'x')",
        "INSERT INTO Etude (Labo, Medecin, NomEtude, DateDebut, DateFin, Commentaire) VALUES "
        "('ALPHA', 'DUPONT', 'E1', '01/2025', '01/06/2025', 'sec'), "
        "('GAMMA', 'DUPONT', 'E2', '02/2025', '01/09/2025', NULL)",
    };
}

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

void writeSmallPractice(const Practice &p) {
    p.database(QStringLiteral("Labo.mdb"), secretarySql());
    p.database(QStringLiteral("Copie de Labo.mdb"), doctorSql());
    p.doctors({QStringLiteral("dupont"), QStringLiteral("MARTIN")});
    p.placeUpdateProgram();
}

bool laboStartup(const nivor::Folder &f) {
    const bool labo = QFileInfo::exists(f.source()), copie = QFileInfo::exists(f.target());
    if (labo && copie && QFileInfo::exists(f.updateProgram()))
        return true;
    if (!labo && copie)
        renameDatabase(f.target(), f.source());
    nivor::parkUpdateProgram(f);
    return false;
}
