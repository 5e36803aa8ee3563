#pragma once
// A failure on a connection, as the programs word it: its kind, so that a
// program can tell a refused row or a damaged file from the rest, and its
// sentence in French.
#include <QString>

struct sqlite3;

namespace common::db {

enum class FailureKind {
    None,
    KeyRefused, // the row would repeat a key of its table
    Damaged,    // the file is damaged, or no longer a database
    Busy,       // held by another program or workstation beyond the busy timeout
    Other,      // anything else: closed, full disk, refused
};

struct Failure {
    FailureKind kind = FailureKind::None;
    QString message; // French, naming the file
};

// SQLite's result `rc` on the connection `db` (null when there is none) to
// the file at `path`.
Failure sqliteFailure(const QString &path, int rc, sqlite3 *db);
// A connection to `path` used once closed.
Failure closedFailure(const QString &path);

// The sentence that sends the user to the repair tool.
QString repairAdvice();

} // namespace common::db
