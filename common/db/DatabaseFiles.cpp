/*
 * Moves, copies, compacts and removes database files without losing a hot rollback journal or
 * letting one be played into the wrong file. Each operation first settles a file: opening it
 * through SQLite and reading its schema plays back a hot journal, and a journal that survives
 * marks the file as in use. Copies go through copyThrough, which makes a scratch file via
 * fileops::writeNewDatabase with the source's mode and group and fills it by SQLite's backup, by
 * VACUUM INTO or byte by byte. Failures come back as French messages naming the file.
 */
#include "common/db/DatabaseFiles.h"

#include "common/db/FileOps.h"
#include "common/db/SqliteErrors.h"
#include "platform/services/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common::db {

namespace {

using fileops::journalOf;

FileResult failure(const QString &message) { return {false, message}; }
FileResult success() { return {true, {}}; }

QString cannotOpen(const QString &path, const QString &why) {
    return QStringLiteral("La base de données '%1' ne peut pas être ouverte : %2.").arg(path, why);
}

// Clean: nothing but the file (or nothing at all) remains. InUse: busy, locked, or a non-empty
// journal survived the read. NotDatabase: SQLite refused the header. Failed: anything else,
// including a path that is not a regular file.
enum class Settle { Clean, InUse, NotDatabase, Failed };

// Opening and reading through SQLite plays back a hot journal; after the
// close nothing but the file itself must remain.
Settle settle(const QString &path, QString *error) {
    const QString journal = journalOf(path);
    // Tested before any open, so a FIFO or device is reported through notADatabaseFile and never
    // opened.
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile()) { // never opened: a pipe would block
        *error = notADatabaseFile(path);
        return Settle::Failed;
    }
    // With no file, an orphan journal is deleted so that a file later created under this name
    // cannot receive it; a missing file then counts as Clean.
    if (!QFileInfo::exists(path)) {
        if (QFileInfo::exists(journal) && !QFile::remove(journal)) {
            *error = QStringLiteral("Le journal '%1' ne peut pas être supprimé.").arg(journal);
            return Settle::Failed;
        }
        return Settle::Clean;
    }
    sqlite3 *db = fileops::openRaw(path, false, error);
    if (!db) {
        *error = cannotOpen(path, *error);
        return Settle::Failed;
    }
    sqlite3_stmt *st = nullptr;
    // Reading sqlite_schema makes SQLite read the header and roll back a hot journal; the count
    // itself is never used.
    int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    // The message is taken before the connection closes, while SQLite still holds it.
    const QString message = sqliteErrorText(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Masking keeps the primary code of an extended one, e.g. SQLITE_BUSY_SNAPSHOT 517 & 0xFF = 5,
    // SQLITE_BUSY.
    const int primary = rc & 0xFF;
    if (primary == SQLITE_NOTADB) {
        *error = QStringLiteral("Le fichier '%1' n'est pas une base de données.").arg(path);
        return Settle::NotDatabase;
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        *error = QStringLiteral("La base de données '%1' est utilisée par un autre poste.").arg(path);
        return Settle::InUse;
    }
    // Any other outcome, such as SQLITE_CORRUPT, ends as Failed with SQLite's text.
    if (rc != SQLITE_ROW) {
        *error = QStringLiteral("La base de données '%1' ne peut pas être lue : %2.").arg(path, message);
        return Settle::Failed;
    }
    const QFileInfo j(journal);
    if (j.exists()) {
        // After a successful read the journal should be gone; an empty one is deleted, and a
        // non-empty one that survived is taken as a write in progress elsewhere.
        if (j.size() == 0 && QFile::remove(journal)) // an empty journal is never hot
            return Settle::Clean;
        *error = QStringLiteral("La base de données '%1' est en cours de modification par un autre "
                                "programme.")
                     .arg(path);
        return Settle::InUse;
    }
    return Settle::Clean;
}

// A file may move once settled, or when SQLite cannot read it (not a
// database, damaged) and no journal lies beside it: it holds no pending
// change to lose. A file in use never moves.
bool movable(const QString &path, QString *error) {
    const Settle s = settle(path, error);
    // A damaged file (Failed) with no journal may move; the same file with a journal may not;
    // InUse never may, since its journal check is skipped only for Clean.
    return s == Settle::Clean || (s != Settle::InUse && !QFileInfo::exists(journalOf(path)));
}

struct Original {
    mode_t mode = fileops::NewFileMode;
    gid_t group = 0;
};

// Mode example: 0644 gives (0644 & 0770) | 0600 = 0640, and 0444 also gives 0640. Nullopt when
// stat fails, e.g. for a missing file.
std::optional<Original> originalOf(const QString &path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    // Owner keeps read and write; others never get anything.
    return Original{mode_t((st.st_mode & 0770) | 0600), st.st_gid};
}

bool sameFile(const QString &a, const QString &b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    // A missing path has an empty canonical path and so never matches; symlinks are resolved, so a
    // link to the source counts as the same file.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

using Write = std::function<bool(sqlite3 *src, const QString &scratch, QString *error)>;

// Starts a read on `db` and runs SQLite's quick check in it: SQLITE_OK for a
// sound file, SQLITE_CORRUPT for a damaged one, else the failure's code.
int beginCheckedRead(sqlite3 *db) {
    // The read started here stays open after the check's statement is finalized, until the
    // connection closes, so the copy made through this connection reads the state that was
    // checked.
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return sqlite3_extended_errcode(db);
    sqlite3_stmt *st = nullptr;
    // The argument 1 makes the check stop at its first problem, so its first row is either "ok" or
    // that problem.
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        rc = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "ok") == 0 ? SQLITE_OK
                                                                                             : SQLITE_CORRUPT;
    sqlite3_finalize(st);
    // A header SQLite rejects counts as damage, so such a file is sent to damagedTo instead of
    // failing the copy.
    return (rc & 0xFF) == SQLITE_NOTADB ? SQLITE_CORRUPT : rc;
}

// The common path of the copies: `write` makes the copy from an open source
// connection into an empty scratch file, which then takes the name `to`.
// With `damagedTo`, the source is checked first, in the read the copy is made
// in, and a damaged source is copied there instead.
CheckedCopy copyThrough(const QString &from, const QString &to, const QString &damagedTo, const Write &write) {
    if (const QString why = notADatabaseFile(from); !why.isEmpty())
        return {failure(why)};
    // The copy is given the source's permission bits and group, so a source stat cannot read fails
    // here.
    const std::optional<Original> orig = originalOf(from);
    if (!orig)
        return {failure(QStringLiteral("Le fichier '%1' est introuvable.").arg(from))};
    for (const QString &target : {to, damagedTo})
        if (!target.isEmpty() && sameFile(from, target))
            return {failure(QStringLiteral("'%1' ne peut pas être copié sur lui-même.").arg(from))};
    // The file the copy replaces must not leave a journal behind, or SQLite
    // would play it into the copy.
    QString error;
    // A target passes when it settles Clean, or when any other outcome leaves no journal beside
    // it, since the copy replaces it whole.
    const auto settled = [&](const QString &target) {
        return settle(target, &error) == Settle::Clean || !QFileInfo::exists(journalOf(target));
    };
    // Only `to` is settled here; damagedTo is settled only once the check shows it will be
    // written.
    if (!settled(to))
        return {failure(error)};
    sqlite3 *src = fileops::openRaw(from, false, &error);
    if (!src)
        return {failure(cannotOpen(from, error))};
    CheckedCopy r;
    if (!damagedTo.isEmpty()) {
        const int rc = beginCheckedRead(src);
        r.damaged = rc == SQLITE_CORRUPT;
        // A check that failed for a reason other than damage stops the copy, and nothing is
        // written.
        if (rc != SQLITE_OK && !r.damaged) {
            const int primary = rc & 0xFF;
            r.error = primary == SQLITE_BUSY || primary == SQLITE_LOCKED
                          ? QStringLiteral("La base de données '%1' est utilisée par un autre poste.").arg(from)
                          : QStringLiteral("La base de données '%1' ne peut pas être vérifiée : %2.")
                                .arg(from, sqliteErrorText(src));
            sqlite3_close(src);
            return r;
        }
        if (r.damaged && !settled(damagedTo)) {
            sqlite3_close(src);
            return {failure(error)};
        }
    }
    // The target is damagedTo when the check found damage, else `to`; with no damagedTo the check
    // never runs and r.damaged stays false.
    r.ok = fileops::writeNewDatabase(
        r.damaged ? damagedTo : to, [&](const QString &scratch, QString *err) { return write(src, scratch, err); },
        &r.error, orig->mode, orig->group, true);
    sqlite3_close(src); // ends the checked read
    return r;
}

// The copy through SQLite's backup.
Write backupOf(const QString &from) {
    return [from](sqlite3 *src, const QString &scratch, QString *error) {
        sqlite3 *dst = fileops::openRaw(scratch, false, error);
        if (!dst)
            return false;
        // When init fails, b is null, rc stays SQLITE_ERROR and the message comes from dst.
        sqlite3_backup *b = sqlite3_backup_init(dst, "main", src, "main");
        int rc = SQLITE_ERROR;
        int systemErrno = 0;
        if (b) {
            // The whole file in one step, so the copy is one consistent state;
            // a writer elsewhere makes the busy handler wait, then once more.
            for (int attempt = 0; attempt < 2; ++attempt) {
                // A count of -1 copies every page in one step; errno is saved at once because
                // later calls may change it. There are at most two tries, the second only after
                // busy or locked.
                rc = sqlite3_backup_step(b, -1);
                systemErrno = errno;
                if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                    break;
            }
            // Finish frees the backup even after a failed step; rc keeps the step's code for the
            // messages below.
            sqlite3_backup_finish(b);
        }
        const int primary = rc & 0xFF;
        if (primary == SQLITE_NOTADB)
            *error = QStringLiteral("Le fichier '%1' n'est pas une base de données.").arg(from);
        else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            *error = QStringLiteral("La base de données '%1' est utilisée par un autre poste.").arg(from);
        else if (rc != SQLITE_DONE)
            *error = QStringLiteral("La copie de la base de données '%1' a échoué : %2.")
                         .arg(from, !b ? sqliteErrorText(dst)
                                       : sqliteErrorText(rc, sqlite3_system_errno(dst) ? sqlite3_system_errno(dst)
                                                                                       : systemErrno));
        sqlite3_close(dst);
        return rc == SQLITE_DONE;
    };
}

} // namespace

// Empty means a regular file. stat follows symlinks, so a link to a regular file passes; ENOENT
// and ENOTDIR read as not found, any other errno is named.
QString notADatabaseFile(const QString &path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return QStringLiteral("Le fichier '%1' est introuvable.").arg(path);
        return QStringLiteral("Le fichier '%1' n'est pas accessible : %2.").arg(path, platform::systemErrorText(errno));
    }
    if (S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("'%1' est un dossier, et non un fichier de base de données.").arg(path);
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("'%1' est un tube nommé (FIFO), et non un fichier de base de données.").arg(path);
    return QStringLiteral("'%1' est un fichier spécial (périphérique ou socket), et non un fichier de base de "
                          "données.")
        .arg(path);
}

FileResult settleDatabase(const QString &path) {
    QString error;
    // NotDatabase and Failed fail here too, not only InUse.
    return settle(path, &error) == Settle::Clean ? success() : failure(error);
}

namespace {

// The rename of two settled files; onto another file system, a copy (which
// replaces `to` whole), then the deletion of `from`.
FileResult moveSettled(const QString &from, const QString &to, bool replace) {
    // renameFile gives an errno value, 0 on success.
    const int err = fileops::renameFile(from, to, replace);
    if (err == EXDEV) {
        // Across file systems the copy comes first; if removing `from` then fails, the copy stays
        // at `to` and that failure is returned.
        if (FileResult r = copyDatabase(from, to); !r)
            return r;
        return removeDatabase(from);
    }
    if (err)
        return failure(fileops::renameError(from, to, err));
    return success();
}

} // namespace

FileResult renameDatabase(const QString &from, const QString &to) {
    if (const QString why = notADatabaseFile(from); !why.isEmpty())
        return failure(why);
    // A rename never overwrites. Settling the missing `to` below still deletes an orphan journal
    // left under that name.
    if (QFileInfo::exists(to))
        return failure(QStringLiteral("Le fichier '%1' existe déjà.").arg(to));
    QString error;
    if (!movable(from, &error) || settle(to, &error) != Settle::Clean)
        return failure(error);
    return moveSettled(from, to, false);
}

FileResult replaceDatabase(const QString &from, const QString &to) {
    if (const QString why = notADatabaseFile(from); !why.isEmpty())
        return failure(why);
    if (sameFile(from, to))
        return failure(QStringLiteral("'%1' ne peut pas remplacer lui-même.").arg(from));
    QString error;
    // Both files must be movable: `to` is replaced whole, and neither may hold a pending change.
    if (!movable(from, &error) || !movable(to, &error))
        return failure(error);
    return moveSettled(from, to, true);
}

FileResult copyDatabase(const QString &from, const QString &to) {
    // No check is made; a damaged source fails in the backup.
    return copyThrough(from, to, {}, backupOf(from));
}

CheckedCopy copyDatabaseChecked(const QString &from, const QString &to, const QString &damagedTo) {
    return copyThrough(from, to, damagedTo, backupOf(from));
}

FileResult compactDatabase(const QString &from, const QString &to) {
    return copyThrough(from, to, {}, [](sqlite3 *src, const QString &scratch, QString *error) {
        sqlite3_stmt *st = nullptr;
        // VACUUM INTO writes a compacted copy straight into the scratch file; SQLITE_TRANSIENT has
        // SQLite keep its own copy of the bound name.
        int rc = sqlite3_prepare_v2(src, "VACUUM INTO ?1", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray name = QFile::encodeName(scratch);
            sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
        }
        if (rc != SQLITE_DONE)
            *error = QStringLiteral("Le compactage de la base de données a échoué : %1.").arg(sqliteErrorText(src));
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    });
}

FileResult removeDatabase(const QString &path) {
    QString error;
    const Settle s = settle(path, &error);
    // Only a file in use is refused; one that is no database or is damaged is still deleted.
    if (s == Settle::InUse)
        return failure(error);
    // A file that is no database (or a damaged one) goes with its journal.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return failure(QStringLiteral("Le fichier '%1' ne peut pas être supprimé.").arg(path));
    // The journal goes whether or not it exists; the outcome of this removal is not checked.
    QFile::remove(journalOf(path));
    fileops::syncPath(QFileInfo(path).absolutePath(), true);
    return success();
}

namespace {

// Copies what remains of `in` into `out`: 0, or the errno of the failure and
// whether it was the reading.
int copyBytes(int in, int out, bool *reading) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        // A read of 0 bytes is the end of the file; EINTR on read or write is retried.
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *reading = true;
            return errno;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno != EINTR) {
                *reading = false;
                return errno;
            }
            // A negative w here can only be an interrupted write, counted as 0 bytes so the same
            // rest is written again.
            done += std::max<ssize_t>(w, 0);
        }
    }
}

} // namespace

FileResult copyPlainFile(const QString &from, const QString &to) {
    // Not blocking: a pipe would wait for a writer.
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return failure(
            QStringLiteral("Le fichier '%1' ne peut pas être lu : %2.").arg(from, platform::systemErrorText(errno)));
    // fstat checks the descriptor already opened, so the file tested is the one read, whatever the
    // path names later.
    if (struct stat st; ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return failure(QStringLiteral("'%1' est un dossier ou un fichier spécial (tube, périphérique ou socket), et non "
                                      "un fichier ordinaire.")
                           .arg(from));
    }
    // Without a stat of the source, the copy gets NewFileMode and no group.
    const std::optional<Original> orig = originalOf(from);
    QString error;
    const bool ok = fileops::writeNewDatabase(
        to,
        [&](const QString &scratch, QString *err) {
            // Opened without O_CREAT, so the scratch file must already exist when writeNewDatabase
            // calls this.
            const int out = ::open(QFile::encodeName(scratch).constData(), O_WRONLY | O_CLOEXEC);
            bool reading = false;
            // An open failure of the scratch file leaves `reading` false, so its message names
            // `to` as the file that cannot be written.
            const int e = out < 0 ? errno : copyBytes(in, out, &reading);
            if (out >= 0)
                ::close(out);
            if (e)
                *err = QStringLiteral("Le fichier '%1' ne peut pas être %2 : %3.")
                           .arg(reading ? from : to, reading ? QStringLiteral("lu") : QStringLiteral("écrit"),
                                platform::systemErrorText(e));
            return e == 0;
        },
        &error, orig ? orig->mode : fileops::NewFileMode, orig ? std::optional(orig->group) : std::nullopt, true);
    ::close(in);
    return ok ? success() : failure(error);
}

int removeScratchLeftovers(const QString &folder, const QStringList &finalNames) {
    int removed = 0;
    const QDir dir(folder);
    // Hidden and system entries are listed too; each name is removed at most once, for the first
    // pattern it matches, and only removals that succeed are counted.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        for (const QString &pattern : finalNames)
            if (fileops::isScratchOf(name, pattern)) {
                removed += QFile::remove(dir.filePath(name)) ? 1 : 0;
                break;
            }
    return removed;
}

} // namespace common::db
