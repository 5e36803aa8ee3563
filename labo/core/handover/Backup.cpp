/*
 * makeBackup creates "Sauvegarde", clears what an interrupted backup left there, copies the
 * database with its check, then copies the two text files, in that order. notSaved starts with all
 * three names and loses its first each time a copy succeeds. So on a failure it holds exactly the
 * files not yet copied. backupMessage turns the resulting Backup into French text for the user.
 * The two helpers replace one text copy and list file names.
 */
#include "labo/core/handover/Backup.h"

#include "common/TextFile.h"
#include "common/db/Database.h"
#include "common/db/DatabaseFiles.h"
#include "platform/services/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace labo::handover {

using namespace common::files;

namespace {

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// A kept text file is replaced whole or left as it was: empty, or why not.
QString copyText(const QString &source, const QString &copy) {
    // The copy's place is checked before anything is touched. A refusal leaves the former copy in
    // place.
    if (const std::optional<QString> refusal = common::writeRefusal(copy))
        return *refusal;
    if (QFileInfo::exists(source))
        return common::db::copyPlainFile(source, copy).error;
    // With no source file, the former copy is deleted. ENOENT means there was none, which counts
    // as success.
    if (::unlink(QFile::encodeName(copy).constData()) != 0 && errno != ENOENT)
        return QStringLiteral("L'ancienne sauvegarde '%1' ne peut pas être supprimée : %2.")
            .arg(native(copy), platform::systemErrorText(errno));
    return {};
}

// "'Medoc.txt'", "'Medoc.txt' et 'Medecin.ini'", "'Labo.mdb', 'Medoc.txt' et 'Medecin.ini'".
QString listed(const QStringList &names) {
    QStringList quoted;
    for (const QString &n : names)
        quoted << u'\'' + n + u'\'';
    // One name gives just that name. Three names give "'A', 'B' et 'C'". backupMessage calls this
    // only with a failure set, when notSaved holds one to three names.
    const QString last = quoted.takeLast();
    return quoted.isEmpty() ? last : quoted.join(QStringLiteral(", ")) + QStringLiteral(" et ") + last;
}

} // namespace

Backup makeBackup(const common::Paths &paths) {
    Backup b;
    const QDir folder(paths.programFile(Sauvegarde));
    b.database = paths.databaseFile(Base);
    b.notSaved = {Base, Medoc, Medecin};
    // EEXIST is accepted, so an existing "Sauvegarde" folder is reused.
    if (::mkdir(QFile::encodeName(folder.path()).constData(), 0777) != 0 && errno != EEXIST) {
        b.failure = QStringLiteral("Le dossier '%1' ne peut pas être créé : %2.")
                        .arg(native(folder.path()), platform::systemErrorText(errno));
        return b;
    }
    // Of a backup killed before its end.
    common::db::removeScratchLeftovers(folder.path(), {CopieBase, CopieBaseEndommagee, Medoc, Medecin});
    // This is recorded before the copy, which may replace the kept copy.
    b.formerKept = QFileInfo::exists(folder.filePath(CopieBase));
    const common::db::CheckedCopy copy = common::db::copyDatabaseChecked(
        b.database, folder.filePath(CopieBase), folder.filePath(CopieBaseEndommagee));
    if (!copy) {
        b.failure = copy.error;
        return b;
    }
    // A damaged copy still counts as copied: the database leaves notSaved and the text files are
    // still copied.
    b.damaged = copy.damaged;
    b.notSaved.removeFirst();
    // Medoc is copied before Medecin, matching the order of names left in notSaved.
    for (const QString &name : {Medoc, Medecin}) {
        b.failure = copyText(paths.databaseFile(name), folder.filePath(name));
        if (!b.failure.isEmpty())
            return b;
        b.notSaved.removeFirst();
    }
    return b;
}

QString backupMessage(const Backup &b) {
    QStringList parts;
    // A damaged database and a failure can both occur; each gives its own paragraph, joined by a
    // blank line.
    if (b.damaged)
        parts << QStringLiteral("La base de données '%1' est endommagée : sa copie a été mise à part dans le dossier "
                                "'Sauvegarde', sous le nom '%2'. ")
                         .arg(native(b.database), CopieBaseEndommagee) +
                     (b.formerKept
                          ? QStringLiteral("La sauvegarde précédente, '%1', est gardée telle quelle.").arg(CopieBase)
                          : QStringLiteral("Il n'y a pas de sauvegarde précédente de la base.")) +
                     QStringLiteral("\n\n") + common::db::repairAdvice();
    if (!b.failure.isEmpty())
        parts << QStringLiteral("La sauvegarde dans le dossier 'Sauvegarde' n'a pas pu être faite :\n") + b.failure +
                     u'\n' +
                     (b.notSaved.size() == 1
                          ? QStringLiteral("Le fichier %1 n'a pas été copié : il garde sa sauvegarde précédente.")
                          : QStringLiteral("Les fichiers %1 n'ont pas été copiés : chacun garde sa sauvegarde "
                                           "précédente."))
                         .arg(listed(b.notSaved));
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace labo::handover
