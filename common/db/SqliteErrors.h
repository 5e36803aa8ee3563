#pragma once
// SQLite's failures in the programs' own words; with `platform/services/SystemErrors.h`
// the one place where a failure's reason becomes French text.
#include <QString>

struct sqlite3;

namespace common::db {

// The reason for a SQLite result code (primary or extended), in French, lower
// case, without a final point. `systemErrno` (`sqlite3_system_errno`) names
// the system's reason of an input/output failure when there is one.
QString sqliteErrorText(int rc, int systemErrno = 0);

// The reason for the last failure on `db` (its extended code and system error).
QString sqliteErrorText(sqlite3 *db);

} // namespace common::db
