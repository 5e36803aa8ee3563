#pragma once
// The one definition of the empty database: its six tables, their indexes
// and its identity. The build makes "Copie de Labo.mdb" with it, tests make
// their fixtures with it; no program creates or alters a table at run time.
#include "common/db/Tables.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <span>

struct sqlite3;

namespace common::db {

// Written into every file the schema makes, checked by verify().
inline constexpr int ApplicationId = 0x51524C56;
inline constexpr int SchemaVersion = 2;
// Files made before the tables' keys were unique: the same tables, with a
// plain index where the key now stands.
inline constexpr int KeylessSchemaVersion = 1;

// An index of the schema. A key allows one row per value of its columns, as
// the collation compares them (letter case and trailing blanks ignored);
// Null never repeats a key.
struct IndexDef {
    const char *name;
    Table table;
    std::initializer_list<const char *> columns;
    bool key = false;
    // Its columns in files made before it took the present ones, or none:
    // such a file is still ours, and gets the present index when opened for
    // writing.
    std::initializer_list<const char *> former = {};
};
std::span<const IndexDef> indexDefs();
// CREATE [UNIQUE] INDEX: unique for a key unless `keyless`; on its former
// columns when `former` (and it has some).
QString indexStatement(const IndexDef &index, bool keyless = false, bool former = false);

// The CREATE statements, tables first, then indexes.
QStringList tableStatements();
QStringList indexStatements();
// The indexes of a file made before the keys.
QStringList keylessIndexStatements();
// The indexes of a file made before the indexes that changed took their
// present columns.
QStringList formerIndexStatements();

// Runs the statements on an empty connection that has the collation
// registered. Split so that a bulk load can build the indexes after the rows.
bool createTables(sqlite3 *db, QString *error = nullptr);
bool createIndexes(sqlite3 *db, QString *error = nullptr);
inline bool createSchema(sqlite3 *db, QString *error = nullptr) {
    return createTables(db, error) && createIndexes(db, error);
}

// Makes a new empty database at path, readable and writable by owner and
// group only. Refuses a path that exists; never leaves a half-made file.
bool createEmptyDatabase(const QString &path, QString *error = nullptr);

} // namespace common::db
