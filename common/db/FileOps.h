#pragma once
// Low-level file steps shared by the schema and the database moves. Internal
// to the database layer: programs use DatabaseFiles.h.
#include <QString>
#include <functional>
#include <optional>
#include <sys/types.h>

struct sqlite3;

namespace common::db::fileops {

inline constexpr mode_t NewFileMode = 0660; // owner and group only, never others
// How long a connection waits for another program or workstation.
inline constexpr int BusyTimeoutMs = 5000;

QString journalOf(const QString &path);

// What every connection of the system gets before it reads anything: the
// collation, the busy timeout, and nothing of the file's own code run (no
// trigger, no view, no function from its schema). False when SQLite refused.
bool setUpConnection(sqlite3 *db);

// A connection on an existing file (never creates one), set up as above.
// Null on failure, error filled.
sqlite3 *openRaw(const QString &path, bool readOnly, QString *error);

// Forces the file (or a folder's entries) to disk.
bool syncPath(const QString &path, bool directory = false);

// Renames, then syncs the folder; with replace false, refuses an existing
// destination. 0 or the errno of the failure.
int renameFile(const QString &from, const QString &to, bool replace);
QString renameError(const QString &from, const QString &to, int err);

// The one naming rule of scratch files: the file that becomes `finalPath`
// is first made in its folder as "." + its name + "." + six letters or
// digits (mkstemp's template); its journal adds "-journal".
QByteArray scratchTemplate(const QString &finalPath);
// Whether `fileName` is such a scratch file, or its journal, of a file whose
// name matches `finalNamePattern` (shell wildcards).
bool isScratchOf(const QString &fileName, const QString &finalNamePattern);

// Makes finalPath through a scratch file of its folder: `fill` writes the
// database into the scratch path (an existing empty file, mode 0600 until
// filled); then mode and group are set, the file is synced and renamed into
// place (replacing an existing file only when `replace`). The scratch file
// never survives a failure.
bool writeNewDatabase(const QString &finalPath,
                      const std::function<bool(const QString &scratch, QString *error)> &fill,
                      QString *error, mode_t mode = NewFileMode,
                      std::optional<gid_t> group = std::nullopt, bool replace = false);

} // namespace common::db::fileops
