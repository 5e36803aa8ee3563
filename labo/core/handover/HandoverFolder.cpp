/*
 * folderState reads the program folder at start-up, and the other functions act on what it finds.
 * exchangeNames swaps the doctor's and the secretary's databases step by step. Each step runs only
 * when the previous one succeeded, and is first offered to the optional gate, which can make it
 * fail as a disk write error. After a failure, resumeExchange hands the folder to the update
 * program's recovery. report then trims that recovery's text to what this program should say.
 */
#include "labo/core/handover/HandoverFolder.h"

#include "platform/services/InstanceLock.h"
#include "common/db/DatabaseFiles.h"
#include "platform/services/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace labo::handover {

using namespace common::files;
using common::db::FileResult;

FolderState folderState(const common::Paths &p) {
    // The three names alone are also a restored folder: the user's own
    // database beside the shipped empty copy. Only the mark says update.
    if (common::update::updatePending(common::update::Folder(p.programDir)))
        return FolderState::UpdatePending;
    // The tests run in order. A folder with "Nivor" and the copy but no "Labo.mdb" is classed as
    // Installation, not UpdateProgramToPark.
    const bool base = QFile::exists(p.programFile(Base));
    const bool copy = QFile::exists(p.programFile(CopieBase));
    const bool nivor = QFile::exists(p.programFile(ProgNivor));
    if (!base && copy)
        return FolderState::Installation;
    if (nivor)
        return FolderState::UpdateProgramToPark;
    return FolderState::Normal;
}

QString pendingUpdateProblem(const common::Paths &p) {
    // Base is checked before CopieBase; the first problem found is returned.
    for (const QString &name : {Base, CopieBase})
        if (const QString why = common::db::notADatabaseFile(p.programFile(name)); !why.isEmpty())
            return why;
    return {};
}

bool updateRunning(const common::Paths &p) {
    platform::InstanceLock probe(p.programDir, common::update::InstanceName);
    // Held is taken to mean that an update program holds the folder.
    return probe.acquire() == platform::InstanceLock::Attempt::Held; // released at once by the destructor
}

bool installDatabase(const common::Paths &p) {
    return bool(common::db::renameDatabase(p.programFile(CopieBase), p.programFile(Base)));
}

bool parkUpdateProgram(const common::Paths &p) { return bool(common::update::parkUpdateProgram(common::update::Folder(p.programDir))); }

namespace {

FileResult refused(const common::update::Gate &gate, const QString &operation) {
    // Without a gate, or with any fault other than Io, the step goes ahead.
    if (gate && gate(operation) == common::update::Fault::Io)
        return {false, QStringLiteral("Erreur d'écriture sur le disque (%1).").arg(operation)};
    return {true, {}};
}

QString renameOperation(const QString &from, const QString &to) {
    return QStringLiteral("renommage de %1 en %2").arg(QFileInfo(from).fileName(), QFileInfo(to).fileName());
}

FileResult renameFile(const common::update::Gate &gate, const QString &from, const QString &to) {
    const FileResult r = refused(gate, renameOperation(from, to));
    return r ? common::db::renameDatabase(from, to) : r;
}

void syncFolder(const QString &folder) {
    // Syncing the directory writes the rename's entry to disk. A folder that cannot be opened is
    // skipped without error.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// "Sauvegarde/Nivor" back into the program folder.
FileResult takeOutUpdateProgram(const common::update::Gate &gate, const common::update::Folder &f) {
    if (const FileResult r = refused(gate, QStringLiteral("sortie du programme de mise à jour")); !r)
        return r;
    const QString from = f.parkedUpdateProgram(), to = f.updateProgram();
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return {false, QStringLiteral("'%1' ne peut pas être déplacé dans le dossier du programme : %2")
                           .arg(QDir::toNativeSeparators(from), platform::systemErrorText(errno))};
    syncFolder(f.dir);
    // Both folders are synced, since the entry left one and entered the other.
    syncFolder(QFileInfo(from).absolutePath());
    return {true, {}};
}

} // namespace

std::optional<common::update::Recovery> resumeExchange(const common::Paths &p, const common::update::Gate &gate) {
    const common::update::Folder f(p.programDir);
    const bool base = QFileInfo::exists(f.source()), copy = QFileInfo::exists(f.target());
    // When both databases are present, or both are missing, beside "Tmp_Labo.mdb", this is not a
    // half-done exchange and nothing is done.
    if (!QFileInfo::exists(f.exchangeName()) || base == copy)
        return std::nullopt;
    return common::update::recoverFolder(f, gate);
}

Exchange exchangeNames(const common::Paths &p, const common::update::Gate &gate) {
    const common::update::Folder f(p.programDir);
    // The mark before any name changes: from the first rename on, the start
    // and the update program read the folder as an update under way.
    FileResult r = refused(gate, renameOperation(f.target(), f.exchangeName()));
    // r keeps the first failure, and no later step runs after it.
    if (r)
        r = common::update::markUpdate(f);
    if (r)
        r = common::db::renameDatabase(f.target(), f.exchangeName());
    if (r)
        r = takeOutUpdateProgram(gate, f);
    if (r)
        r = renameFile(gate, f.source(), f.target());
    if (r)
        r = renameFile(gate, f.exchangeName(), f.source());
    // On success, "Labo.mdb" now holds the secretary's copy, so doctorsDatabase is false.
    if (r)
        return {true, false, {}};
    Exchange e;
    e.error = r.error;
    // If resumeExchange finds nothing to do, doctorsDatabase keeps its default of true and the
    // mark is removed.
    if (const auto resumed = resumeExchange(p, gate)) {
        e.doctorsDatabase = resumed->startMain;
        e.error += QLatin1Char('\n') + report(*resumed);
    }
    // When the recovery did not bring the doctor's database back, the mark stays, and the next
    // start finds an update pending.
    if (e.doctorsDatabase)
        common::update::unmarkUpdate(f);
    return e;
}

common::update::Recovery undoExchange(const common::Paths &p, const common::update::Gate &gate) {
    return common::update::recoverFolder(common::update::Folder(p.programDir), gate);
}

QString report(const common::update::Recovery &r) {
    // Without the main program to start, the update program's report ends
    // on what its own run does next: this program says that itself.
    return r.startMain ? r.report : r.report.section(QLatin1Char('\n'), 0, 0);
}

} // namespace labo::handover
