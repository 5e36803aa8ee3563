/*
 * Holds the file steps under the database moves: opening connections with the system's setup,
 * syncing, renaming with or without replacing, and naming and recognising scratch files.
 * writeNewDatabase chains them. It creates a scratch name from scratchTemplate, lets the caller
 * fill it, then sets mode and group and syncs. Last it renames through renameFile, which also
 * syncs the folder. Every failing path removes the scratch file and its journal.
 */
#include "common/db/FileOps.h"

#include "common/db/Collation.h"
#include "common/db/SqliteErrors.h"
#include "platform/services/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common::db::fileops {

namespace {

QString systemError() { return platform::systemErrorText(errno); }

// Removal failures are ignored, so a scratch file that is already gone, or has no journal, is not
// an error.
void removeScratch(const QString &scratch) {
    QFile::remove(scratch);
    QFile::remove(journalOf(scratch));
}

} // namespace

QString journalOf(const QString &path) { return path + QStringLiteral("-journal"); }

// For example, "/data/base.db" gives "/data/.base.db.XXXXXX", and mkostemp then replaces the six X
// with letters or digits.
QByteArray scratchTemplate(const QString &finalPath) {
    const QFileInfo fi(finalPath);
    return QFile::encodeName(
        QDir(fi.absolutePath()).filePath(QLatin1Char('.') + fi.fileName() + QStringLiteral(".XXXXXX")));
}

bool isScratchOf(const QString &fileName, const QString &finalNamePattern) {
    // ".base.db.a1B2c3-journal" matches with group 1 "base.db", and that name is then tested
    // against the final-name wildcard, so "*.db" accepts it.
    static const QRegularExpression scratch(QStringLiteral("^\\.(.+)\\.[A-Za-z0-9]{6}(-journal)?$"));
    const QRegularExpressionMatch m = scratch.match(fileName);
    if (!m.hasMatch())
        return false;
    const QRegularExpression name(QRegularExpression::wildcardToRegularExpression(finalNamePattern));
    return name.match(m.captured(1)).hasMatch();
}

sqlite3 *openRaw(const QString &path, bool readOnly, QString *error) {
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE, a missing file fails instead of being made empty. EXRESCODE
    // makes every result an extended code.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = db ? sqliteErrorText(db) : sqliteErrorText(rc);
        sqlite3_close(db);
        return nullptr;
    }
    if (!setUpConnection(db)) {
        if (error)
            *error = sqliteErrorText(db);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

bool setUpConnection(sqlite3 *db) {
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    // The system has no trigger and no view: a file holding some came from
    // elsewhere, and none of it may run (a trigger once emptied a table).
    int off = 1;
    // `off` receives the setting as it stands after the call, so a SQLite that accepts the call
    // but keeps the feature on is refused too.
    for (const int option : {SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_ENABLE_VIEW,
                             SQLITE_DBCONFIG_TRUSTED_SCHEMA})
        if (sqlite3_db_config(db, option, 0, &off) != SQLITE_OK || off != 0)
            return false;
    return registerCollation(db);
}

bool syncPath(const QString &path, bool directory) {
    // A file is opened read-write, so a file this process may not write fails the sync as well.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          (directory ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

int renameFile(const QString &from, const QString &to, bool replace) {
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
    int rc;
    if (replace) {
        rc = ::rename(f.constData(), t.constData());
    } else {
        // RENAME_NOREPLACE makes the existence test and the rename one step, and fails with EEXIST
        // when `to` exists.
        rc = ::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the no-replace flag: test, then rename.
            struct stat st;
            // lstat also counts a dangling link as an existing destination. When it finds one,
            // errno is set to EEXIST while `rc` keeps the earlier failure.
            if (::lstat(t.constData(), &st) == 0) {
                errno = EEXIST;
            } else {
                rc = ::rename(f.constData(), t.constData());
            }
        }
    }
    if (rc != 0)
        return errno;
    // The folder sync makes the new name last on disk. Its result is ignored, since the rename
    // itself has succeeded.
    syncPath(QFileInfo(to).absolutePath(), true);
    return 0;
}

QString renameError(const QString &from, const QString &to, int err) {
    return QStringLiteral("'%1' ne peut pas être renommé en '%2' : %3.")
        .arg(from, to, platform::systemErrorText(err));
}

bool writeNewDatabase(const QString &finalPath,
                      const std::function<bool(const QString &scratch, QString *error)> &fill,
                      QString *error, mode_t mode, std::optional<gid_t> group, bool replace) {
    const QFileInfo fi(finalPath);
    QByteArray tmpl = scratchTemplate(finalPath);
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC); // created 0600: nobody else reads it meanwhile
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("Impossible de créer un fichier dans '%1' : %2.")
                         .arg(fi.absolutePath(), systemError());
        return false;
    }
    ::close(fd);
    const QString scratch = QFile::decodeName(tmpl);
    if (!fill(scratch, error)) {
        removeScratch(scratch);
        return false;
    }
    // The scratch file is closed by SQLite now; plain I/O on it cancels no lock.
    const int wfd = ::open(tmpl.constData(), O_RDWR | O_CLOEXEC);
    int err = wfd < 0 ? errno : 0;
    if (wfd >= 0) {
        // The group is changed before the mode is set, and a refused change is ignored.
        if (group && ::fchown(wfd, uid_t(-1), *group) != 0) {
            // Not a member of that group: the copy keeps our own.
        }
        // The sync comes before the rename, so the name never points at data not yet on disk.
        if (::fchmod(wfd, mode) != 0 || ::fsync(wfd) != 0)
            err = errno;
        ::close(wfd);
    }
    if (err) {
        if (error)
            *error = QStringLiteral("Impossible d'écrire '%1' : %2.")
                         .arg(finalPath, platform::systemErrorText(err));
        removeScratch(scratch);
        return false;
    }
    // A journal left under the scratch name would not follow the rename and would stay behind as a
    // leftover.
    QFile::remove(journalOf(scratch));
    // With `replace` false, an existing `finalPath` fails here with EEXIST, and the finished
    // scratch file is deleted.
    if (const int err = renameFile(scratch, finalPath, replace)) {
        if (error)
            *error = renameError(scratch, finalPath, err);
        removeScratch(scratch);
        return false;
    }
    return true;
}

} // namespace common::db::fileops
