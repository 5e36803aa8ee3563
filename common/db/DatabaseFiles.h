#pragma once
// Moving database files. A database file is renamed, copied or deleted only
// after SQLite has opened and closed it (which rolls back a journal left by a
// crash), its "-journal" never moves on its own, and a file that may be open
// elsewhere is copied through SQLite, never with plain file I/O. Files made
// here are readable and writable by owner and group only; a copy keeps the
// original's group and mode (without any access for others).
#include <QString>
#include <QStringList>

namespace common::db {

// Why `path` cannot be a database file, in French: empty for a regular
// file (or a link to one); otherwise whether it is missing, a folder, a
// named pipe or another special file. Looked at without opening it: opening
// a named pipe waits for a writer.
QString notADatabaseFile(const QString &path);

struct FileResult {
    bool ok = false;
    QString error; // French, naming the file, when !ok
    explicit operator bool() const { return ok; }
};

// Opens and closes the database through SQLite so that the file alone holds
// its data: a hot journal is rolled back. A missing file is settled when no
// journal is left under its name (an orphan journal is removed, it would be
// played into the next file of that name). Fails on a file in use or not a
// database.
FileResult settleDatabase(const QString &path);

// Renames a database; the destination must not exist. A file SQLite cannot
// read (a foreign or damaged file) moves too when no journal lies beside it.
FileResult renameDatabase(const QString &from, const QString &to);

// Puts `from` in the place of `to` in one rename: `to`, when it exists, is
// replaced whole and never left missing. Both files are settled first.
FileResult replaceDatabase(const QString &from, const QString &to);

// Copies a database, possibly open elsewhere, through SQLite's backup: the
// copy is written beside `to`, synced, then renamed over `to` (an existing
// `to` is replaced only once the copy is complete).
FileResult copyDatabase(const QString &from, const QString &to);

// Like copyDatabase, through VACUUM INTO: the copy is rebuilt and compacted.
FileResult compactDatabase(const QString &from, const QString &to);

struct CheckedCopy : FileResult {
    bool damaged = false; // the source failed the check: the copy went to damagedTo
};

// Like copyDatabase, after SQLite's quick check of the source in the same
// read as the copy, so that what is copied is what was checked. A sound
// source replaces `to`; a damaged one is copied to `damagedTo` (replacing
// it), and `to` is left as it was.
CheckedCopy copyDatabaseChecked(const QString &from, const QString &to, const QString &damagedTo);

// Copies a file that is no database (a text file) the same way: through a
// scratch file beside `to`, synced, then renamed over it.
FileResult copyPlainFile(const QString &from, const QString &to);

// Deletes a database with its journal. A missing file is not an error.
// Refuses a database in use.
FileResult removeDatabase(const QString &path);

// Removes from `folder` the scratch files (and their journals) that a run
// killed while making a file named after one of `finalNames` (shell
// wildcards allowed) left behind. Only for files no other run of a program
// may be making at the same time. The number removed.
int removeScratchLeftovers(const QString &folder, const QStringList &finalNames);

} // namespace common::db
