#include "utile/Maintenance.h"

#include "utile/Salvage.h"
#include "common/SettingsFiles.h"
#include "common/db/DatabaseFiles.h"
#include "common/db/FileOps.h"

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

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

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
    if (db_.isOpen())
        return {true, {}};
    const QString path = databasePath();
    if (const int err = hook(Step::Open))
        return fail(QStringLiteral("La base de données '%1' ne peut pas être ouverte : %2")
                        .arg(native(path), systemError(err)));
    OpenResult r = Database::open(path);
    if (r.error == OpenError::Locked)
        return fail(heldMessage(path));
    if (r.error == OpenError::Damaged)
        return fail(r.message +
                    QStringLiteral("\nSes tables ne peuvent plus être lues : elle ne peut pas être réparée."));
    if (!r)
        return fail(r.message);
    db_ = r.db;
    input_ = path;
    forWholeFileScans(db_);

    // Nobody may be reading or writing now; afterwards readers may come and
    // go, writers wait until the work is done.
    sqlite3 *h = db_.handle();
    sqlite3_busy_timeout(h, ShortWaitMs);
    const int err = hook(Step::Lock);
    if (err || !exec(h, "BEGIN EXCLUSIVE") || !exec(h, "ROLLBACK") || !exec(h, "BEGIN IMMEDIATE"))
        return fail(heldMessage(path));
    locked_ = true;
    removeLeftovers();
    return {true, {}};
}

void Maintenance::removeLeftovers() {
    removeDatabase(file(RepairScratch));
    QFile::remove(file(KeepScratch));
    QFile::remove(fileops::journalOf(file(KeepScratch)));
    // Scratch files of copies that never completed.
    const QStringList scratch =
        QDir(folder_).entryList({QLatin1Char('.') + common::files::NewBase + QStringLiteral(".??????"),
                                 RepairScratch + QStringLiteral(".??????"), KeepScratch + QStringLiteral(".??????")},
                                QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : scratch)
        QFile::remove(file(name));
}

void Maintenance::release() {
    if (locked_) // another run's scratch files are not ours to remove
        removeLeftovers();
    locked_ = false;
    if (db_.isOpen()) {
        exec(db_.handle(), "ROLLBACK");
        db_.close();
    }
    db_ = Database();
}

Outcome Maintenance::repair() {
    if (Outcome a = acquire(); !a)
        return a;
    if (const int err = hook(Step::Check))
        return fail(QStringLiteral("La base de données ne peut pas être vérifiée : %1").arg(systemError(err)));
    if (quickCheck(db_.handle()))
        return {true, {}};

    struct stat st;
    if (::stat(QFile::encodeName(databasePath()).constData(), &st) != 0)
        return fail(QStringLiteral("Le fichier '%1' est introuvable.").arg(native(databasePath())));
    if (const int err = hook(Step::Salvage))
        return fail(QStringLiteral("La base réparée ne peut pas être écrite : %1").arg(systemError(err)));
    // Owner keeps read and write; others never get anything, as for every copy.
    const SalvageResult s =
        salvageDatabase(db_.handle(), file(RepairScratch), mode_t((st.st_mode & 0770) | 0600), st.st_gid);
    if (!s.ok)
        return fail(s.error);
    if (s.rows == 0)
        return fail(QStringLiteral("La base de données est endommagée et aucune donnée n'a pu y être lue."));
    damaged_ = true;
    salvaged_ = s.rows;
    input_ = file(RepairScratch);
    return {true, {}};
}

Outcome Maintenance::compact() {
    if (Outcome a = acquire(); !a)
        return a;
    const QString newPath = file(common::files::NewBase);
    if (const int err = hook(Step::RemoveNew))
        return fail(
            QStringLiteral("Le fichier '%1' ne peut pas être supprimé : %2").arg(native(newPath), systemError(err)));
    if (FileResult r = removeDatabase(newPath); !r)
        return fail(r.error);

    if (const int err = hook(Step::Compact))
        return fail(QStringLiteral("Le compactage de la base de données a échoué : %1").arg(systemError(err)));
    if (FileResult r = compactDatabase(input_, newPath); !r) {
        if (!damaged_ && !quickCheck(db_.handle()))
            return fail(QStringLiteral("La base de données '%1' est endommagée : répondez Oui à « Réparer la base "
                                       "de Quorvel? » pour la réparer.")
                            .arg(native(databasePath())));
        return fail(r.error);
    }
    if (Outcome v = verifyNew(); !v) {
        removeDatabase(newPath);
        return fail(v.message);
    }
    if (Outcome s = swap(); !s) {
        removeDatabase(newPath);
        return fail(s.message);
    }
    release();
    if (!damaged_)
        return {true, {}};
    return {true, QStringLiteral("La base de données était endommagée : %1 lignes lisibles ont été récupérées.\n"
                                 "Le fichier d'origine est conservé sous le nom « %2 ».")
                      .arg(salvaged_)
                      .arg(common::files::AncienBase)};
}

Outcome Maintenance::verifyNew() {
    const QString newPath = file(common::files::NewBase);
    if (const int err = hook(Step::Verify))
        return {false, QStringLiteral("La base compactée ne peut pas être vérifiée : %1").arg(systemError(err))};
    OpenResult made = Database::open(newPath, {.readOnly = true});
    if (!made)
        return {false, made.message};
    forWholeFileScans(made.db);
    if (!quickCheck(made.db.handle()))
        return {false, QStringLiteral("La base compactée est endommagée : elle n'a pas été mise en place.")};
    Database source = db_;
    if (input_ != databasePath()) {
        OpenResult r = Database::open(input_, {.readOnly = true});
        if (!r)
            return {false, r.message};
        source = r.db;
    }
    for (Table t : allTables) {
        const auto before = source.count(RecordSource(t));
        const auto after = made.db.count(RecordSource(t));
        if (!before || !after || *before != *after)
            return {false, QStringLiteral("La base compactée ne contient pas toutes les lignes de la table %1 : "
                                          "elle n'a pas été mise en place.")
                               .arg(tableName(t))};
    }
    if (source.handle() != db_.handle())
        source.close();
    made.db.close();
    return {true, {}};
}

// "Labo.mdb" stays in place throughout: the file before gets a second name,
// which replaces "ancien_Labo.mdb" in one rename, then "New.mdb" replaces
// "Labo.mdb" in one rename.
Outcome Maintenance::swap() {
    const QString current = databasePath();
    const QString keep = file(KeepScratch);
    const QString previous = file(common::files::AncienBase);
    const QString newPath = file(common::files::NewBase);

    int err = hook(Step::KeepOld);
    bool linked = false;
    if (!err) {
        QFile::remove(keep);
        if (::link(QFile::encodeName(current).constData(), QFile::encodeName(keep).constData()) == 0) {
            linked = true;
            fileops::syncPath(folder_, true);
        } else if (linkUnsupported(errno)) {
            // A file system without hard links: a full copy instead.
            if (FileResult r = copyDatabase(current, keep); !r)
                return {false, r.error};
        } else {
            err = errno;
        }
    }
    if (err)
        return {false, QStringLiteral("L'ancienne base ne peut pas être conservée : %1").arg(systemError(err))};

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
        return {false, fileops::renameError(keep, previous, err)};

    // Writers are held off, so no journal can be waiting for "Labo.mdb";
    // one there now belongs to no one we know of and would be played into
    // the new file.
    if (QFileInfo(fileops::journalOf(current)).size() > 0)
        return {false, heldMessage(current)};
    err = hook(Step::PutNew);
    if (!err)
        err = fileops::renameFile(newPath, current, true);
    if (err) {
        if (linked) // "ancien_Labo.mdb" must not stay another name of the live file
            copyDatabase(current, previous);
        return {false, fileops::renameError(newPath, current, err)};
    }
    return {true, {}};
}

QString otherFolderNote(const common::Paths &paths) {
    const auto picked = common::readCheminBaseCfg(paths.programFile(common::files::CheminBase));
    if (!picked || picked->isEmpty())
        return {};
    const QString folder = common::cheminBaseFromPath(*picked);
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
