#pragma once
// The repair of a damaged database: every row SQLite can still read is
// copied into a new file of the schema, table by table. A damaged page costs
// the rows it holds; the search skips to the next readable row.
#include <QString>
#include <optional>
#include <sys/types.h>

struct sqlite3;

namespace utile {

struct SalvageResult {
    bool ok = false;
    qint64 rows = 0;  // rows copied, all tables together
    QString error;    // French, when !ok
};

// Writes `to` (replaced when it exists, only once complete) from the open
// connection `src`, with the given mode and group.
SalvageResult salvageDatabase(sqlite3 *src, const QString &to, mode_t mode, std::optional<gid_t> group);

} // namespace utile
