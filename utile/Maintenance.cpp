#include "utile/Maintenance.h"

#include "utile/Salvage.h"
#include "common/SettingsFiles.h"
#include "common/TextFile.h"
#include "common/db/DatabaseFiles.h"
#include "common/db/FileOps.h"
#include "common/db/PageReader.h"
#include "platform/services/SystemErrors.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace common::db;

namespace utile {

namespace {

// Scratch names in the tool's folder, fixed so that a run removes what a
// crashed run left.
const QString RepairScratch = QStringLiteral(".Labo.mdb.repare");
const QString KeepScratch = QStringLiteral(".ancien_Labo.mdb.tmp");
// The damaged file kept when data was lost: its name, then the date.
const QString DamagedPrefix = QStringLiteral("Labo endommagé du ");

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

QString systemError(int err) { return platform::systemErrorText(err); }

QString heldMessage(const QString &path) {
    return QStringLiteral("La base de données '%1' est utilisée par un autre programme.\n"
                          "Fermez Labo et Alerte sur tous les postes, puis recommencez.")
        .arg(native(path));
}

bool exec(sqlite3 *db, const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The checks read the whole file once: SQLite's small default cache,
// recycled page after page, beats filling the layer's large one.
void forWholeFileScans(const Database &db) { exec(db.handle(), "PRAGMA cache_size = -2000"); }

// PRAGMA quick_check: true when it answers "ok" and nothing else.
bool quickCheck(sqlite3 *db) {
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK)
        return false;
    int rows = 0;
    bool ok = true;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++rows;
        ok = ok && std::strcmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "ok") == 0;
    }
    sqlite3_finalize(st);
    return ok && rows == 1 && rc == SQLITE_DONE;
}

// SELECT count(*) of one of our tables.
std::optional<qint64> rowCount(sqlite3 *db, Table t) {
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = "SELECT count(*) FROM \"" + QByteArray(tableDef(t).name) + '"';
    std::optional<qint64> n;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

sqlite3_file *fileOf(sqlite3 *db) {
    sqlite3_file *f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
        return nullptr;
    return f;
}

// The locks of SQLite's own transactions, taken on the file itself: a file
// whose header SQLite refuses (a truncated one) is held all the same, and
// nothing is written (a write transaction on it would start a journal to
// mend that header). True once nobody else reads or writes; writers then
// stay off until the locks are let go.
bool holdWritersOff(sqlite3 *db) {
    sqlite3_file *f = fileOf(db);
    if (!f)
        return false;
    const sqlite3_io_methods *m = f->pMethods;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        int rc = m->xLock(f, SQLITE_LOCK_SHARED);
        if (rc == SQLITE_OK)
            rc = m->xLock(f, SQLITE_LOCK_RESERVED);
        if (rc == SQLITE_OK)
            rc = m->xLock(f, SQLITE_LOCK_EXCLUSIVE);
        if (rc == SQLITE_OK)
            return m->xUnlock(f, SQLITE_LOCK_SHARED) == SQLITE_OK && m->xLock(f, SQLITE_LOCK_RESERVED) == SQLITE_OK;
        m->xUnlock(f, SQLITE_LOCK_NONE);
        if (waited.elapsed() >= ShortWaitMs)
            return false;
        QThread::msleep(10);
    }
}

bool sameInode(const QString &a, const QString &b) {
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool linkUnsupported(int err) {
    return err == EPERM || err == EXDEV || err == ENOTSUP || err == EOPNOTSUPP || err == EMLINK || err == ENOSYS;
}

} // namespace

Maintenance::Maintenance(QString folder, StepHook hook) : folder_(std::move(folder)), hook_(std::move(hook)) {}

Maintenance::~Maintenance() { release(); }

QString Maintenance::file(const QString &name) const { return QDir(folder_).filePath(name); }

QString Maintenance::databasePath() const { return file(common::files::Base); }

Outcome Maintenance::fail(const QString &message) {
    release();
    if (!QFileInfo::exists(databasePath()))
        return {false, message};
    return {false, message + QStringLiteral("\nLe fichier '%1' n'a pas été modifié.").arg(native(databasePath()))};
}

Outcome Maintenance::acquire() {
    if (lock_)
        return {true, {}};
    const QString path = databasePath();
    if (const int err = hook(Step::Open))
        return fail(QStringLiteral("La base de données '%1' ne peut pas être ouverte : %2")
                        .arg(native(path), systemError(err)));
    // As a file from elsewhere: its triggers never run, and nothing of it
    // changes before it is kept as the file before.
    OpenResult r = Database::open(path, {.outside = true});
    if (r.error == OpenError::Locked)
        return fail(heldMessage(path));
    // A file SQLite refuses as damaged, for its header or for its tables is
    // still read page by page; anything else is refused.
    if (!r && r.error != OpenError::Damaged && r.error != OpenError::NotADatabase &&
        r.error != OpenError::WrongSchema)
        return fail(r.message);
    if (r.error != OpenError::Damaged)
        refusal_ = r.message;
    if (r) {
        db_ = r.db;
        forWholeFileScans(db_);
    } else if (r.error == OpenError::WrongSchema) {
        // Sound as a file, its tables apart: SQLite still checks and counts it.
        plain_ = fileops::openRaw(path, true, nullptr);
        if (plain_)
            exec(plain_, "PRAGMA cache_size = -2000");
    }
    input_ = path;

    // Nobody may be reading or writing now; afterwards readers may come and
    // go, writers wait until the work is done.
    QString error;
    lock_ = fileops::openRaw(path, false, &error);
    if (!lock_)
        return fail(QStringLiteral("La base de données '%1' ne peut pas être ouverte : %2").arg(native(path), error));
    const int err = hook(Step::Lock);
    if (err || !holdWritersOff(lock_))
        return fail(heldMessage(path));
    held_ = true;
    removeLeftovers();
    // What SQLite takes for no database is one only when its pages read as one.
    if (r.error == OpenError::NotADatabase && !PageReader::open(lock_, &error))
        return fail(refusal_);
    return {true, {}};
}

void Maintenance::removeLeftovers() {
    removeDatabase(file(RepairScratch));
    QFile::remove(file(KeepScratch));
    QFile::remove(fileops::journalOf(file(KeepScratch)));
    // The scratch files of the files this tool makes, left by runs that never completed.
    removeScratchLeftovers(folder_, {common::files::NewBase, RepairScratch, KeepScratch, common::files::AncienBase,
                                     DamagedPrefix + QStringLiteral("*.mdb")});
}

void Maintenance::removeWhatKilledRunsLeft() {
    lock_ = fileops::openRaw(databasePath(), false, nullptr);
    held_ = lock_ && holdWritersOff(lock_);
    if (held_) {
        removeDatabase(file(common::files::NewBase));
        // The names the exchange gives "Labo.mdb" itself before "New.mdb"
        // takes its place: the exchange never took place.
        QStringList names = QDir(folder_).entryList({DamagedPrefix + QStringLiteral("*.mdb")}, QDir::Files);
        names << common::files::AncienBase;
        for (const QString &name : names)
            if (sameInode(file(name), databasePath()))
                QFile::remove(file(name));
    }
    release();
}

void Maintenance::release() {
    if (held_) // while another run holds the file, its scratch files are not ours to remove
        removeLeftovers();
    held_ = false;
    if (lock_) {
        if (sqlite3_file *f = fileOf(lock_))
            f->pMethods->xUnlock(f, SQLITE_LOCK_NONE);
        sqlite3_close(lock_);
        lock_ = nullptr;
    }
    if (db_.isOpen())
        db_.close();
    db_ = Database();
    sqlite3_close(plain_);
    plain_ = nullptr;
}

Outcome Maintenance::repair() {
    if (Outcome a = acquire(); !a)
        return a;
    if (const int err = hook(Step::Check))
        return fail(QStringLiteral("La base de données ne peut pas être vérifiée : %1").arg(systemError(err)));
    if (keepsItsShape()) {
        checked_ = true;
        return {true, {}};
    }
    damaged_ = !readable() || !quickCheck(readable());
    return rebuild();
}

// Our schema exactly, its keys unique, sound: the compaction may copy the
// file as it is.
bool Maintenance::keepsItsShape() const {
    return db_.isOpen() && db_.verify(Check::Quick) && keysAreUnique(db_.handle());
}

sqlite3 *Maintenance::readable() const { return db_.isOpen() ? db_.handle() : plain_; }

// The rows read page by page into a scratch file of our schema alone.
Outcome Maintenance::rebuild() {
    struct stat st;
    if (::stat(QFile::encodeName(databasePath()).constData(), &st) != 0)
        return fail(QStringLiteral("Le fichier '%1' est introuvable.").arg(native(databasePath())));
    if (const int err = hook(Step::Salvage))
        return fail(QStringLiteral("La base réparée ne peut pas être écrite : %1").arg(systemError(err)));
    // Owner keeps read and write; others never get anything, as for every copy.
    SalvageResult s = salvageDatabase(lock_, file(RepairScratch), mode_t((st.st_mode & 0770) | 0600), st.st_gid);
    if (!s.ok)
        return fail(s.notOurs && !refusal_.isEmpty() ? refusal_ : s.error);
    if (damaged_ && s.rows() == 0)
        return fail(QStringLiteral("La base de données est endommagée et aucune donnée n'a pu y être lue."));
    if (!damaged_) {
        // A sound file must come through whole.
        for (Table t : allTables) {
            const auto rows = s[t].absent ? std::optional<qint64>(0) : rowCount(readable(), t);
            if (!rows || *rows != s[t].found)
                return fail(QStringLiteral("Les lignes de la table %1 n'ont pas pu être toutes lues.").arg(tableName(t)));
        }
    }
    salvage_ = std::move(s);
    input_ = file(RepairScratch);
    checked_ = true;
    return {true, {}};
}

Outcome Maintenance::compact() {
    if (Outcome a = acquire(); !a)
        return a;
    const QString damagedMessage = QStringLiteral("La base de données '%1' est endommagée : répondez Oui à « Réparer "
                                                  "la base de Quorvel? » pour la réparer.")
                                       .arg(native(databasePath()));
    if (!checked_) {
        // Without the repair, a file that is not exactly ours is rebuilt
        // only when sound: a damaged one needs the user's yes.
        if (!readable())
            return fail(damagedMessage);
        if (!keepsItsShape()) {
            if (!quickCheck(readable()))
                return fail(damagedMessage);
            if (Outcome r = rebuild(); !r)
                return r;
        }
        checked_ = true;
    }
    const QString newPath = file(common::files::NewBase);
    if (const int err = hook(Step::RemoveNew))
        return fail(
            QStringLiteral("Le fichier '%1' ne peut pas être supprimé : %2").arg(native(newPath), systemError(err)));
    if (FileResult r = removeDatabase(newPath); !r)
        return fail(r.error);

    if (const int err = hook(Step::Compact))
        return fail(QStringLiteral("Le compactage de la base de données a échoué : %1").arg(systemError(err)));
    // A rebuilt file is compact as written: it only takes its name.
    if (FileResult r = input_ == databasePath() ? compactDatabase(input_, newPath) : renameDatabase(input_, newPath);
        !r)
        return fail(r.error);
    if (Outcome v = verifyNew(); !v) {
        removeDatabase(newPath);
        return fail(v.message);
    }
    if (Outcome s = swap(); !s) {
        removeDatabase(newPath);
        return fail(s.message);
    }
    const QString message = report();
    release();
    return {true, message};
}

QString Maintenance::report() const {
    if (!salvage_)
        return {};
    QStringList lines = describeSalvage(*salvage_, damaged_);
    if (!kept_.isEmpty())
        lines << QStringLiteral("Des données n'ont pas pu être lues : le fichier endommagé est conservé sous le nom "
                                "'%1'.")
                     .arg(native(kept_));
    else if (damaged_)
        lines << QStringLiteral("Le fichier d'origine est conservé sous le nom « %1 ».").arg(common::files::AncienBase);
    return lines.join(QLatin1Char('\n'));
}

// "Terminé" is said only of a file that holds our schema alone, passes
// SQLite's check and has every row it was given.
Outcome Maintenance::verifyNew() {
    const QString newPath = file(common::files::NewBase);
    if (const int err = hook(Step::Verify))
        return {false, QStringLiteral("La base compactée ne peut pas être vérifiée : %1").arg(systemError(err))};
    OpenResult made = Database::open(newPath, {.readOnly = true});
    if (!made)
        return {false, made.message};
    forWholeFileScans(made.db);
    if (!made.db.verify(Check::Quick) || !keysAreUnique(made.db.handle())) {
        made.db.close();
        return {false, QStringLiteral("La base compactée est endommagée : elle n'a pas été mise en place.")};
    }
    for (Table t : allTables) {
        const auto before = salvage_ ? std::optional<qint64>(salvage_->tables[size_t(t)].written())
                                     : db_.count(RecordSource(t));
        const auto after = made.db.count(RecordSource(t));
        if (!before || !after || *before != *after) {
            made.db.close();
            return {false, QStringLiteral("La base compactée ne contient pas toutes les lignes de la table %1 : "
                                          "elle n'a pas été mise en place.")
                               .arg(tableName(t))};
        }
    }
    made.db.close();
    return {true, {}};
}

// A second name for "Labo.mdb": a hard link (unless `copy`), or where the
// file system has none a copy of its bytes, read through the connection
// that holds the file (a file SQLite refuses cannot go through SQLite's
// copy). 0 or the errno.
int Maintenance::secondName(const QString &name, bool replace, bool copy, QString *error) {
    if (!copy) {
        if (::link(QFile::encodeName(databasePath()).constData(), QFile::encodeName(name).constData()) == 0) {
            fileops::syncPath(folder_, true);
            return 0;
        }
        if (!linkUnsupported(errno))
            return errno;
    }
    const std::unique_ptr<PageReader> reader = PageReader::open(lock_, error);
    struct stat st;
    if (!reader || ::stat(QFile::encodeName(databasePath()).constData(), &st) != 0)
        return EIO;
    const bool ok = fileops::writeNewDatabase(
        name,
        [&](const QString &scratch, QString *) {
            QFile out(scratch);
            if (!out.open(QIODevice::WriteOnly))
                return false;
            QByteArray chunk(1 << 20, Qt::Uninitialized);
            for (qint64 at = 0; at < reader->fileSize(); at += chunk.size()) {
                const int n = int(std::min<qint64>(chunk.size(), reader->fileSize() - at));
                if (!reader->readAt(at, chunk.data(), n) || out.write(chunk.constData(), n) != n)
                    return false;
            }
            return out.flush();
        },
        error, mode_t((st.st_mode & 0770) | 0600), st.st_gid, replace);
    return ok ? 0 : EIO;
}

// "Labo.mdb" stays in place throughout: the file before gets a second name,
// which replaces "ancien_Labo.mdb" in one rename, then "New.mdb" replaces
// "Labo.mdb" in one rename. When data was lost the damaged file also keeps
// a name of its own, which no later compaction replaces.
Outcome Maintenance::swap() {
    const QString current = databasePath();
    const QString keep = file(KeepScratch);
    const QString previous = file(common::files::AncienBase);
    const QString newPath = file(common::files::NewBase);
    QString error;
    auto failed = [&](const QString &message) {
        if (!kept_.isEmpty()) // "Labo.mdb" itself stays as it was
            QFile::remove(kept_);
        kept_.clear();
        return Outcome{false, message};
    };
    auto reason = [&](int err) { return error.isEmpty() ? systemError(err) : error; };

    int err = hook(Step::KeepOld);
    if (!err) {
        QFile::remove(keep);
        err = secondName(keep, true, false, &error);
    }
    if (err)
        return failed(QStringLiteral("L'ancienne base ne peut pas être conservée : %1").arg(reason(err)));

    if (salvage_ && salvage_->lostData()) {
        err = hook(Step::KeepDamaged);
        const QString stem =
            DamagedPrefix + QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy 'à' HH'h'mm"));
        for (int n = 1; !err; ++n) {
            const QString name =
                file(stem + (n > 1 ? QStringLiteral(" (%1)").arg(n) : QString()) + QStringLiteral(".mdb"));
            err = secondName(name, false, false, &error);
            if (!err)
                kept_ = name;
            if (err != EEXIST)
                break;
            err = 0;
        }
        if (err)
            return failed(QStringLiteral("Le fichier endommagé ne peut pas être conservé : %1").arg(reason(err)));
    }

    // A journal left beside the old "ancien_Labo.mdb" would be played into
    // the file that takes its name.
    if (QFileInfo::exists(fileops::journalOf(previous))) {
        settleDatabase(previous);
        QFile::remove(fileops::journalOf(previous));
    }
    err = hook(Step::ReplaceOld);
    if (!err)
        err = fileops::renameFile(keep, previous, true);
    if (err)
        return failed(fileops::renameError(keep, previous, err));

    // Writers are held off, so no journal can be waiting for "Labo.mdb";
    // one there now belongs to no one we know of and would be played into
    // the new file.
    if (QFileInfo(fileops::journalOf(current)).size() > 0)
        return failed(heldMessage(current));
    err = hook(Step::PutNew);
    if (!err)
        err = fileops::renameFile(newPath, current, true);
    if (err) {
        // "ancien_Labo.mdb" must not stay another name of the live file.
        secondName(previous, true, true, &error);
        return failed(fileops::renameError(newPath, current, err));
    }
    return {true, {}};
}

QString otherFolderNote(const common::Paths &paths) {
    const QString cfg = paths.programFile(common::files::CheminBase);
    const auto picked = common::readCheminBaseCfg(cfg);
    if (!picked)
        return common::tooLargeMessage(cfg).value_or(QString());
    if (picked->isEmpty())
        return {};
    const QString folder = common::databaseDirFromPath(*picked);
    const QString a = QFileInfo(folder).canonicalFilePath();
    const QString b = QFileInfo(paths.programDir).canonicalFilePath();
    if (!a.isEmpty() && a == b)
        return {};
    if (a.isEmpty() && QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) ==
                           QDir::cleanPath(QFileInfo(paths.programDir).absoluteFilePath()))
        return {};
    return QStringLiteral("Les programmes utilisent la base de données '%1'.\n"
                          "L'utilitaire répare et compacte le fichier '%2' de son propre dossier.")
        .arg(native(*picked), native(paths.programFile(common::files::Base)));
}

} // namespace utile
