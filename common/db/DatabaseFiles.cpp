#include "common/db/DatabaseFiles.h"

#include "common/db/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace common::db {

namespace {

using fileops::journalOf;

FileResult failure(const QString &message) { return {false, message}; }
FileResult success() { return {true, {}}; }

enum class Settle { Clean, InUse, NotDatabase, Failed };

// Opening and reading through SQLite plays back a hot journal; after the
// close nothing but the file itself must remain.
Settle settle(const QString &path, QString *error) {
    const QString journal = journalOf(path);
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile()) { // never opened: a pipe would block
        *error = notADatabaseFile(path);
        return Settle::Failed;
    }
    if (!QFileInfo::exists(path)) {
        if (QFileInfo::exists(journal) && !QFile::remove(journal)) {
            *error = QStringLiteral("Le journal '%1' ne peut pas être supprimé.").arg(journal);
            return Settle::Failed;
        }
        return Settle::Clean;
    }
    sqlite3 *db = fileops::openRaw(path, false, error);
    if (!db)
        return Settle::Failed;
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    const int primary = rc & 0xFF;
    if (primary == SQLITE_NOTADB) {
        *error = QStringLiteral("Le fichier '%1' n'est pas une base de données.").arg(path);
        return Settle::NotDatabase;
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        *error = QStringLiteral("La base de données '%1' est utilisée par un autre poste.").arg(path);
        return Settle::InUse;
    }
    if (rc != SQLITE_ROW) {
        *error = QStringLiteral("La base de données '%1' ne peut pas être lue : %2").arg(path, message);
        return Settle::Failed;
    }
    const QFileInfo j(journal);
    if (j.exists()) {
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
    return s == Settle::Clean || (s != Settle::InUse && !QFileInfo::exists(journalOf(path)));
}

struct Original {
    mode_t mode = fileops::NewFileMode;
    gid_t group = 0;
};

std::optional<Original> originalOf(const QString &path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    // Owner keeps read and write; others never get anything.
    return Original{mode_t((st.st_mode & 0770) | 0600), st.st_gid};
}

bool sameFile(const QString &a, const QString &b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The common path of copyDatabase and compactDatabase: `write` makes the
// copy from an open source connection into an empty scratch file.
FileResult copyThrough(const QString &from, const QString &to,
                       const std::function<bool(sqlite3 *src, const QString &scratch, QString *error)> &write) {
    if (const QString why = notADatabaseFile(from); !why.isEmpty())
        return failure(why);
    if (sameFile(from, to))
        return failure(QStringLiteral("'%1' ne peut pas être copié sur lui-même.").arg(from));
    const std::optional<Original> orig = originalOf(from);
    if (!orig)
        return failure(QStringLiteral("Le fichier '%1' est introuvable.").arg(from));
    QString error;
    // The file the copy replaces must not leave a journal behind, or SQLite
    // would play it into the copy.
    if (settle(to, &error) != Settle::Clean && QFileInfo::exists(journalOf(to)))
        return failure(error);
    sqlite3 *src = fileops::openRaw(from, false, &error);
    if (!src)
        return failure(error);
    const bool ok = fileops::writeNewDatabase(
        to, [&](const QString &scratch, QString *err) { return write(src, scratch, err); }, &error,
        orig->mode, orig->group, true);
    sqlite3_close(src);
    return ok ? success() : failure(error);
}

} // namespace

QString notADatabaseFile(const QString &path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return QStringLiteral("Le fichier '%1' est introuvable.").arg(path);
        return QStringLiteral("Le fichier '%1' n'est pas accessible : %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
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
    return settle(path, &error) == Settle::Clean ? success() : failure(error);
}

namespace {

// The rename of two settled files; onto another file system, a copy (which
// replaces `to` whole), then the deletion of `from`.
FileResult moveSettled(const QString &from, const QString &to, bool replace) {
    const int err = fileops::renameFile(from, to, replace);
    if (err == EXDEV) {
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
    if (!movable(from, &error) || !movable(to, &error))
        return failure(error);
    return moveSettled(from, to, true);
}

FileResult copyDatabase(const QString &from, const QString &to) {
    return copyThrough(from, to, [&from](sqlite3 *src, const QString &scratch, QString *error) {
        sqlite3 *dst = fileops::openRaw(scratch, false, error);
        if (!dst)
            return false;
        sqlite3_backup *b = sqlite3_backup_init(dst, "main", src, "main");
        int rc = SQLITE_ERROR;
        if (b) {
            // The whole file in one step, so the copy is one consistent state;
            // a writer elsewhere makes the busy handler wait, then once more.
            for (int attempt = 0; attempt < 2; ++attempt) {
                rc = sqlite3_backup_step(b, -1);
                if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                    break;
            }
            sqlite3_backup_finish(b);
        }
        if ((rc & 0xFF) == SQLITE_NOTADB)
            *error = QStringLiteral("Le fichier '%1' n'est pas une base de données.").arg(from);
        else if (rc != SQLITE_DONE)
            *error = QStringLiteral("La copie de la base de données '%1' a échoué : %2")
                         .arg(from, QString::fromUtf8(rc == SQLITE_ERROR && !b ? sqlite3_errmsg(dst)
                                                                               : sqlite3_errstr(rc)));
        sqlite3_close(dst);
        return rc == SQLITE_DONE;
    });
}

FileResult compactDatabase(const QString &from, const QString &to) {
    return copyThrough(from, to, [](sqlite3 *src, const QString &scratch, QString *error) {
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(src, "VACUUM INTO ?1", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray name = QFile::encodeName(scratch);
            sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
        }
        if (rc != SQLITE_DONE)
            *error = QStringLiteral("Le compactage de la base de données a échoué : %1")
                         .arg(QString::fromUtf8(sqlite3_errmsg(src)));
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    });
}

FileResult removeDatabase(const QString &path) {
    QString error;
    const Settle s = settle(path, &error);
    if (s == Settle::InUse)
        return failure(error);
    // A file that is no database (or a damaged one) goes with its journal.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return failure(QStringLiteral("Le fichier '%1' ne peut pas être supprimé.").arg(path));
    QFile::remove(journalOf(path));
    fileops::syncPath(QFileInfo(path).absolutePath(), true);
    return success();
}

int removeScratchLeftovers(const QString &folder, const QStringList &finalNames) {
    int removed = 0;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        for (const QString &pattern : finalNames)
            if (fileops::isScratchOf(name, pattern)) {
                removed += QFile::remove(dir.filePath(name)) ? 1 : 0;
                break;
            }
    return removed;
}

} // namespace common::db
