#pragma once
// The repair's new file: every row the page-by-page reading finds in the
// database, written into a new file of our schema alone (other tables,
// indexes, triggers and views stay behind and are named). A value that
// breaks its column's kind is mended, one row is kept per key, and what was
// found, set aside or lost is counted per table.
#include "common/db/Tables.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <sys/types.h>

struct sqlite3;

namespace utile {

struct TableCount {
    qint64 found = 0;             // rows read from the file
    qint64 duplicates = 0;        // set aside: a row with the same key came first
    qint64 mended = 0;            // yes/no values other than 0 and 1, set to the nearest
    qint64 cut = 0;               // rows whose long text could be read only in part
    bool whole = false;           // the file shows nothing of the table was lost
    std::optional<qint64> before; // the rows the file held, when it tells
    qint64 lostAtLeast = 0;       // rows the file names that were not found
    std::optional<qint64> lostAbout; // else the rows lost as the table's pages put them
    bool moreMayBeLost = false;      // and maybe more after the last row the file names
    bool absent = false;          // the file had no such table: made empty
    QStringList missingColumns;   // our columns the file's table lacked: left empty
    qint64 written() const { return found - duplicates; }
};

struct SalvageResult {
    bool ok = false;
    QString error; // French, when !ok
    bool notOurs = false; // no database, or none of our tables in it
    std::array<TableCount, common::db::allTables.size()> tables{};
    QStringList foreign; // what was left out, in French: "déclencheur « x »"
    quint32 pagesStated = 0;  // the pages the file's header counts, when it is to be trusted
    quint32 pagesPresent = 0; // the pages the file holds

    const TableCount &operator[](common::db::Table t) const { return tables[size_t(t)]; }
    qint64 rows() const;       // rows written, all tables together
    bool lostData() const;     // rows lost, or texts read only in part
};

// Writes `to` (replaced when it exists, only once complete) from the file of
// the open connection `source`, with the given mode and group.
SalvageResult salvageDatabase(sqlite3 *source, const QString &to, mode_t mode, std::optional<gid_t> group);

// Whether every key of the schema is a unique index in the file: a file made
// before the keys may repeat them.
bool keysAreUnique(sqlite3 *db);

// The report shown after the new file is in place: per table what was
// recovered and lost of a damaged file, then the values mended, the
// duplicates and the objects left out. French, one line each.
QStringList describeSalvage(const SalvageResult &r, bool damaged);

} // namespace utile
