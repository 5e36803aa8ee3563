/*
 * Builds the SQL text of the database's schema from the table definitions and a fixed list of
 * indexes, and runs it. The statement builders only produce text. createTables and createIndexes
 * run that text through run, which stops at the first statement that fails. createEmptyDatabase
 * hands fileops::writeNewDatabase a callback that opens the scratch file, creates the whole schema
 * in one transaction and closes the connection.
 */
#include "common/db/Schema.h"

#include "common/db/Collation.h"
#include "common/db/FileOps.h"
#include "common/db/Tables.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace common::db {

namespace {

// Wraps a name in double quotes, which SQL reads as an identifier rather than a string.
QString quoted(const char *name) { return QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"'); }

QString columnSql(const ColumnDef &c) {
    const QString q = quoted(c.name);
    switch (c.kind) {
    case Kind::Text:
        // Every text column compares with the registered collation, so both equality in queries
        // and uniqueness of keys follow it.
        return q + QStringLiteral(" TEXT COLLATE ") + QLatin1String(CollationName);
    case Kind::YesNo:
        // For a column X this gives "X" INTEGER NOT NULL DEFAULT 0 CHECK ("X" IN (0, 1)), so a
        // stored value can only be 0 or 1.
        return q + QStringLiteral(" INTEGER NOT NULL DEFAULT 0 CHECK (") + q +
               QStringLiteral(" IN (0, 1))");
    case Kind::Counter:
        // INTEGER PRIMARY KEY makes the column the rowid itself. AUTOINCREMENT keeps SQLite from
        // handing out a number used before, by recording the largest in sqlite_sequence.
        return q + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    return {};
}

// One index per family of query shapes: each shape's columns form a prefix
// of one of them (the tests show every shape served). The keys of the
// tables are among them; Etude's key is its counter, the row id.
const IndexDef indexes[] = {
    {"Labo_Labo", Table::Labo, {"Labo"}, true},
    {"Labo_Nom", Table::Labo, {"Nom"}},
    {"Passage_Labo_Medecin", Table::Passage, {"Labo", "Medecin"}, true},
    {"Passage_Medecin", Table::Passage, {"Medecin"}},
    // The doctor's appointments, newest first, hold in it whole: the
    // history reads them without a look at the table.
    {"Visite_Medecin_Date", Table::Visite, {"Medecin", "An", "Mois", "Jour", "Labo", "Heure"}, false,
     {"Medecin", "An", "Mois", "Jour"}},
    {"Visite_Labo_Medecin_Date", Table::Visite, {"Labo", "Medecin", "An", "Mois", "Jour"}, true},
    {"Visite_Labo_Date", Table::Visite, {"Labo", "An", "Mois", "Jour"}},
    {"Produit_Labo_Produit", Table::Produit, {"Labo", "Produit"}, true},
    {"Produit_Produit", Table::Produit, {"Produit"}},
    {"Etude_Labo_Medecin", Table::Etude, {"Labo", "Medecin"}},
    {"Etude_Medecin", Table::Etude, {"Medecin"}},
};

// Runs the statements in order and stops at the first failure, putting SQLite's message (or "?"
// when there is none) into error and freeing it. Statements run before the failure stay applied
// unless the caller opened a transaction.
bool run(sqlite3 *db, const QStringList &statements, QString *error) {
    for (const QString &s : statements) {
        char *msg = nullptr;
        if (sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
            if (error)
                *error = QString::fromUtf8(msg ? msg : "?");
            sqlite3_free(msg);
            return false;
        }
    }
    return true;
}

} // namespace

// Gives one CREATE TABLE per table in allTables order, with the columns in their definition order.
QStringList tableStatements() {
    QStringList out;
    for (Table t : allTables) {
        const TableDef &d = tableDef(t);
        QStringList cols;
        for (const ColumnDef &c : d.columns)
            cols << columnSql(c);
        out << QStringLiteral("CREATE TABLE ") + quoted(d.name) + QStringLiteral(" (") +
                   cols.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return out;
}

std::span<const IndexDef> indexDefs() { return indexes; }

// A key becomes UNIQUE unless `keyless` is set. For example, Passage_Labo_Medecin with keyless
// gives CREATE INDEX "Passage_Labo_Medecin" ON the Passage table's quoted name, over ("Labo"
// COLLATE …, "Medecin" COLLATE …).
QString indexStatement(const IndexDef &index, bool keyless, bool former) {
    QStringList cols;
    // The former columns are used only when `former` is asked for and the index has some;
    // otherwise the present columns are used.
    for (const char *c : former && index.former.size() ? index.former : index.columns)
        cols << quoted(c) + QStringLiteral(" COLLATE ") + QLatin1String(CollationName);
    return (index.key && !keyless ? QStringLiteral("CREATE UNIQUE INDEX ") : QStringLiteral("CREATE INDEX ")) +
           quoted(index.name) + QStringLiteral(" ON ") + quoted(tableDef(index.table).name) + QStringLiteral(" (") +
           cols.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QStringList indexStatements() {
    QStringList out;
    for (const IndexDef &i : indexes)
        out << indexStatement(i);
    return out;
}

QStringList keylessIndexStatements() {
    QStringList out;
    for (const IndexDef &i : indexes)
        out << indexStatement(i, true);
    return out;
}

// An index with no former columns comes out with its present ones, so the list still holds every
// index.
QStringList formerIndexStatements() {
    QStringList out;
    for (const IndexDef &i : indexes)
        out << indexStatement(i, false, true);
    return out;
}

bool createTables(sqlite3 *db, QString *error) {
    QStringList all = tableStatements();
    // The application id and schema version are set in the same run as the tables, right after
    // them.
    all << QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId)
        << QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion);
    return run(db, all, error);
}

bool createIndexes(sqlite3 *db, QString *error) { return run(db, indexStatements(), error); }

bool createEmptyDatabase(const QString &path, QString *error) {
    // An existing path is refused before anything is opened or written.
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("Le fichier '%1' existe déjà.").arg(path);
        return false;
    }
    return fileops::writeNewDatabase(
        path,
        [](const QString &scratch, QString *err) {
            sqlite3 *db = fileops::openRaw(scratch, false, err);
            if (!db)
                return false;
            // BEGIN and COMMIT make all the statements one transaction. On a failure COMMIT is
            // never reached, and closing the connection with the transaction still open rolls it
            // back.
            const bool ok = run(db, {QStringLiteral("BEGIN")}, err) && createSchema(db, err) &&
                            run(db, {QStringLiteral("COMMIT")}, err);
            sqlite3_close(db);
            return ok;
        },
        error);
}

} // namespace common::db
