/*
 * Carries out the update's file steps on a Folder. Each step first asks the optional Gate, giving
 * a French description; an answer of Fault::Io returns a disk-write refusal without touching the
 * disk. Database files are copied, replaced and renamed only through the database layer's
 * functions. The update mark is a plain text file, and each removal of it or move of the program
 * is followed by an fsync of the folder concerned. recoverFolder chains the renames in a fixed
 * order, stops at the first problem, and reports where both databases ended up.
 */
#include "common/update/FolderSteps.h"

#include "common/TextFile.h"
#include "platform/services/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace common::update {

using namespace common::db;

namespace {

// The description becomes part of the message, e.g. "Erreur d'écriture sur le disque (copie de
// sécurité)."
FileResult refusal(const QString &operation) {
    return {false, QStringLiteral("Erreur d'écriture sur le disque (%1).").arg(operation)};
}

// An empty Gate (the program's default) refuses nothing. Only Fault::Io refuses; None and Row both
// let the file step run.
bool refused(const Gate &gate, const QString &operation) { return gate && gate(operation) == Fault::Io; }

// `step` runs only when the gate lets it through, so a refused step leaves every file as it was.
FileResult gated(const Gate &gate, const QString &operation, const std::function<FileResult()> &step) {
    return refused(gate, operation) ? refusal(operation) : step();
}

bool exists(const QString &path) { return QFileInfo::exists(path); }

QString nameOf(const QString &path) { return QFileInfo(path).fileName(); }

// The description carries bare file names, not full paths.
FileResult rename(const Gate &gate, const QString &from, const QString &to) {
    return gated(gate, QStringLiteral("renommage de %1 en %2").arg(nameOf(from), nameOf(to)),
                 [&] { return renameDatabase(from, to); });
}

// Syncing the directory itself makes a rename or removal inside it durable. Failing to open or
// sync it is ignored, and O_DIRECTORY makes the open fail on anything but a folder.
void syncFolder(const QString &dir) {
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileResult takeSafetyCopy(const Folder &folder, const Gate &gate) {
    return gated(gate, QStringLiteral("copie de sécurité"),
                 [&] { return copyDatabase(folder.source(), folder.safetyCopy()); });
}

// The mark is removed only after the replace succeeded. A failed or refused replace leaves the
// mark, so the folder still reads as an update under way.
FileResult finishUpdate(const Folder &folder, const Gate &gate) {
    const FileResult r = gated(gate, QStringLiteral("mise en place de la base"),
                               [&] { return replaceDatabase(folder.target(), folder.source()); });
    if (r)
        unmarkUpdate(folder);
    return r;
}

FileResult markUpdate(const Folder &folder, const Gate &gate) {
    // Only the mark's existence is ever tested (updateMarked); the text is there for whoever finds
    // the file.
    return gated(gate, QStringLiteral("marque de la mise à jour"), [&]() -> FileResult {
        const QStringList text{
            QStringLiteral("Mise à jour de la base de données en cours : 'Labo.mdb' contient les données du "
                           "secrétariat, 'Copie de Labo.mdb' la base du médecin."),
            QStringLiteral("Ce fichier disparaît à la fin de la mise à jour ; ne le supprimez pas.")};
        if (common::writeLines(folder.updateMark(), text))
            return {true, {}};
        // On failure, the message names the mark in native separators, and the mark's path is also
        // passed to common::withReason.
        return {false, common::withReason(QStringLiteral("Le fichier '%1' ne peut pas être écrit.")
                                              .arg(QDir::toNativeSeparators(folder.updateMark())),
                                          folder.updateMark())};
    });
}

// isFile: a folder that happens to carry the mark's name does not count as a mark.
bool updateMarked(const Folder &folder) { return QFileInfo(folder.updateMark()).isFile(); }

void unmarkUpdate(const Folder &folder) {
    // The folder is synced only when a file was really removed.
    if (QFile::remove(folder.updateMark()))
        syncFolder(folder.dir);
}

void dropStaleMark(const Folder &folder) {
    // Example: the mark, "Labo.mdb" and "Copie de Labo.mdb" are present, but the update program is
    // already parked. updatePending is then false and there is no "Tmp_Labo.mdb", so the mark
    // goes. An existing "Tmp_Labo.mdb" keeps it.
    if (updateMarked(folder) && !updatePending(folder) && !exists(folder.exchangeName()))
        unmarkUpdate(folder);
}

FileResult parkUpdateProgram(const Folder &folder, const Gate &gate) {
    const QString from = folder.updateProgram();
    // No update program in the folder counts as success, so calling this twice is harmless.
    if (!exists(from))
        return {true, {}};
    const QString operation = QStringLiteral("rangement du programme de mise à jour");
    // The gate is asked once for the whole move: folder creation and rename together.
    if (refused(gate, operation))
        return refusal(operation);
    const QString to = folder.parkedUpdateProgram();
    const QString dir = QFileInfo(to).absolutePath();
    // mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(dir))
        return {false, QStringLiteral("Le dossier '%1' ne peut pas être créé.").arg(QDir::toNativeSeparators(dir))};
    // On POSIX, std::rename replaces an existing file at the target, which is how the previously
    // parked program is replaced. errno is read straight after the failure, before any other call
    // can change it.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return {false, QStringLiteral("'%1' ne peut pas être déplacé dans '%2' : %3")
                           .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(dir),
                                platform::systemErrorText(errno))};
    // Both folders are synced: one gained an entry, the other lost one.
    syncFolder(dir);
    syncFolder(folder.dir);
    return {true, {}};
}

// All four must be present: the mark, both databases, and the update program still unparked.
bool updatePending(const Folder &folder) {
    return updateMarked(folder) && exists(folder.source()) && exists(folder.target()) &&
           exists(folder.updateProgram());
}

// Full run with the mark, "Labo.mdb" (secretary's), "Copie de Labo.mdb" and the update program:
// Labo goes to Tmp, Copie goes to Labo, the program is parked, then Tmp goes to Copie. The result
// has startMain true, the mark removed, and the report naming both files. A step that fails leaves
// `problem` set, and every later step is skipped.
Recovery recoverFolder(const Folder &folder, const Gate &gate) {
    const QString labo = folder.source(), copy = folder.target(), tmp = folder.exchangeName();
    // While the secretary's copy is "Labo.mdb" beside the doctor's database,
    // the main program must not start: it would open her data.
    bool secretaryIsLabo = exists(labo) && exists(copy) && updateMarked(folder);
    QString problem;

    if (secretaryIsLabo) {
        // The step stops rather than rename onto an existing "Tmp_Labo.mdb", whose content is then
        // left alone.
        if (exists(tmp)) {
            problem = QStringLiteral("Le fichier '%1' existe déjà.").arg(nameOf(tmp));
        } else if (const FileResult r = rename(gate, labo, tmp); !r) {
            problem = r.error;
        } else {
            // "Labo.mdb" is now free, so the next step can give the doctor's database that name.
            secretaryIsLabo = false;
        }
    }
    // Also completes a recovery that stopped after the first rename: no "Labo.mdb", with the copy
    // still present.
    if (problem.isEmpty() && !exists(labo) && exists(copy)) {
        if (const FileResult r = rename(gate, copy, labo); !r) {
            problem = r.error;
            // When the doctor's database cannot take the name, the secretary's copy is renamed
            // back so the folder is as it was found. The main program is then kept from starting,
            // and the mark stays.
            if (exists(tmp) && !exists(labo) && rename(gate, tmp, labo))
                secretaryIsLabo = true; // back as it was
        }
    }
    // Parked before the copy takes its name again: "Labo.mdb", "Copie de
    // Labo.mdb" and the update program together would start an update the
    // wrong way round.
    if (problem.isEmpty())
        if (const FileResult r = parkUpdateProgram(folder, gate); !r)
            problem = r.error;
    // Only when no "Copie de Labo.mdb" exists, so an existing one is never replaced.
    if (problem.isEmpty() && exists(tmp) && !exists(copy))
        if (const FileResult r = rename(gate, tmp, copy); !r)
            problem = r.error;

    Recovery out;
    // The main program starts exactly when "Labo.mdb" is no longer the secretary's copy.
    out.startMain = !secretaryIsLabo;
    // Example: if the last rename failed, `tmp` still exists and is reported as the secretary's
    // copy. After a full run `tmp` is gone, and `copy` is reported.
    out.secretaryCopy = secretaryIsLabo ? labo : exists(tmp) ? tmp : copy;
    out.doctorsDatabase = secretaryIsLabo ? copy : labo;
    // The mark is removed only once "Labo.mdb" is the doctor's database. Otherwise the next start
    // of the main program still sees the update under way.
    if (out.startMain)
        unmarkUpdate(folder);
    if (!out.startMain) {
        out.report = QStringLiteral("Les fichiers n'ont pas pu être remis en place : %1\nLe programme principal "
                                    "n'est pas relancé ; il reprendra la mise à jour à son prochain lancement.")
                         .arg(problem);
    } else if (!problem.isEmpty()) {
        out.report = QStringLiteral("Votre base de données reprend le nom 'Labo.mdb', mais les fichiers n'ont pas "
                                    "tous pu être remis en place : %1")
                         .arg(problem);
        if (exists(tmp))
            out.report += QStringLiteral("\nLa copie du secrétariat porte le nom 'Tmp_Labo.mdb'.");
    } else if (exists(copy)) {
        out.report = QStringLiteral("Votre base de données porte de nouveau le nom 'Labo.mdb', et la copie du "
                                    "secrétariat celui de 'Copie de Labo.mdb'.");
    } else {
        out.report = QStringLiteral("Votre base de données porte de nouveau le nom 'Labo.mdb'.");
    }
    return out;
}

} // namespace common::update
