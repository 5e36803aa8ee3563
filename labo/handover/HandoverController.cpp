/*
 * Handles two menu commands that move data between the secretary's and the doctor's databases. The
 * copy command closes the window's data, copies the database under the copy name and reopens the
 * database. The update command runs the checks of updatePossible, makes a backup, exchanges the
 * file names, releases the instance lock and starts the update program, then closes this program.
 * After the data are closed, each failure goes through resumeWork, which either reopens the
 * doctor's database or ends the program.
 */
#include "labo/handover/HandoverController.h"

#include "labo/window/FrmLabo.h"
#include "platform/services/InstanceLock.h"
#include "platform/widgets/ListBox.h"
#include "labo/core/handover/HandoverFolder.h"
#include "labo/core/handover/Backup.h"
#include "common/db/Database.h"
#include "common/db/DatabaseFiles.h"
#include "common/update/RepairAdvice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace labo {

using namespace common::files;
using platform::MsgKind;

namespace {

const QString NotReopened = QStringLiteral("La base n'a pas pu être rouverte : relancez le programme.");
const QString NotDone = QStringLiteral("La mise à jour n'est pas faite.");

// The same folder, whatever way the two paths write it.
bool sameFolder(const QString &a, const QString &b) {
    // canonicalFilePath is empty for a path that does not exist, so the cleaned absolute path is
    // used instead: "/a/b/../c" and "/a/c" then compare equal.
    const auto canonical = [](const QString &d) {
        const QFileInfo i(d);
        const QString c = i.canonicalFilePath();
        return c.isEmpty() ? QDir::cleanPath(i.absoluteFilePath()) : c;
    };
    return canonical(a) == canonical(b);
}

} // namespace

HandoverController::HandoverController(FrmLabo &w) : QObject(&w), w_(w) {
    w.menuCommands.on(u"keySource", [this] { Copie_Base_Secretariat(); });
    w.menuCommands.on(u"keyNIVORBase", [this] { Mise_A_Jour_Base_Medecin(); });
}

void HandoverController::Copie_Base_Secretariat() {
    platform::Prompts &prompts = *w_.services.prompts;
    prompts.message(QStringLiteral("Commande à mettre en oeuvre, à partir du secrétariat, pour créer le fichier "
                                   "source nécessaire à la mise à jour des données du médecin."),
                    MsgKind::Information);
    prompts.message(QStringLiteral("Pensez à purger les RV annulés (icône Maintenance), si tous vos médecins ont "
                                   "fait la mise à jour."),
                    MsgKind::Plain);
    if (!prompts.question(QStringLiteral("Créer une copie de la base de données ?"), {}, false, MsgKind::Plain))
        return;
    const QString base = w_.paths.databaseFile(Base);
    const QString copy = w_.paths.databaseFile(CopieBase);
    const bool oldCopy = QFileInfo::exists(copy);
    // The reason is used only when something already has the copy's name; a missing copy is simply
    // created.
    if (const QString why = common::db::notADatabaseFile(copy); oldCopy && !why.isEmpty()) {
        // A folder or a pipe under that name: nothing to replace.
        prompts.message(QStringLiteral("La copie de la base de données n'a pas pu être réalisée :\n") + why,
                        MsgKind::Critical);
        return;
    }
    if (oldCopy) // replaced only once the new copy is whole
        prompts.message(QStringLiteral("L'ancienne copie existante va être écrasée."), MsgKind::Information);

    // Connections are closed before the copy so the file is copied as written, and the database is
    // reopened on both outcomes below.
    w_.closeData();
    common::db::removeScratchLeftovers(w_.paths.databaseDir, {CopieBase}); // of a copy killed before its end
    const common::db::FileResult r = common::db::copyDatabase(base, copy);
    if (r) {
        prompts.message(QStringLiteral("La copie de la base de données a été réalisée, et se nomme 'Copie de "
                                       "Labo.mdb'."),
                        MsgKind::Plain);
        // The copy succeeded, so a failed reopen is the only thing left to report.
        if (!w_.reopenData(base))
            prompts.message(NotReopened, MsgKind::Critical);
        return;
    }
    QString text = QStringLiteral("La copie de la base de données n'a pas pu être réalisée :\n") + r.error;
    if (oldCopy)
        text += QStringLiteral("\nL'ancienne copie est conservée.");
    // On failure, the copy error, the note about the kept copy and any reopen failure all go into
    // one message.
    if (!w_.reopenData(base))
        text += QLatin1Char('\n') + NotReopened;
    prompts.message(text, MsgKind::Critical);
}

// What must hold before any file is touched; each refusal says why.
bool HandoverController::updatePossible() {
    platform::Prompts &prompts = *w_.services.prompts;
    const common::Paths &p = w_.paths;
    // The checks run in a fixed order, and the first failure ends the command with its own
    // message, before any connection is closed.
    if (!QFileInfo::exists(p.programFile(CopieBase))) {
        prompts.message(QStringLiteral("Le fichier source ('Copie de Labo.mdb') est absent."), MsgKind::Critical);
        return false;
    }
    // The update program merges "Labo.mdb" of its own folder: any other
    // database would be left as it is, and the one merged is not this one.
    if (!sameFolder(w_.state.CheminBase, p.programDir)) {
        prompts.message(QStringLiteral("La base de données de ce poste se trouve dans le dossier '%1'.\n"
                                       "La mise à jour ne se fait que sur la base 'Labo.mdb' du dossier du "
                                       "programme ('%2').\n")
                                .arg(QDir::toNativeSeparators(w_.state.CheminBase),
                                     QDir::toNativeSeparators(p.programDir)) +
                            NotDone,
                        MsgKind::Exclamation);
        return false;
    }
    if (!QFileInfo::exists(p.programFile(Base))) {
        prompts.message(QStringLiteral("La base de données 'Labo.mdb' est absente du dossier du programme.\n") +
                            NotDone,
                        MsgKind::Critical);
        return false;
    }
    if (const QString why = common::db::notADatabaseFile(p.programFile(Base)); !why.isEmpty()) {
        prompts.message(why + QLatin1Char('\n') + NotDone, MsgKind::Critical);
        return false;
    }
    if (!QFileInfo(QDir(p.programFile(Sauvegarde)).filePath(ProgNivor)).isFile()) {
        prompts.message(QStringLiteral("Le programme de mise à jour 'Nivor' est absent du dossier 'Sauvegarde'.\n") +
                            NotDone,
                        MsgKind::Critical);
        return false;
    }
    if (QFileInfo::exists(p.programFile(TmpBase))) {
        prompts.message(QStringLiteral("Le fichier 'Tmp_Labo.mdb', laissé par une mise à jour interrompue, se "
                                       "trouve dans le dossier du programme ; il contient des données du "
                                       "secrétariat.\nDéplacez-le ou supprimez-le, puis recommencez.\n") +
                            NotDone,
                        MsgKind::Exclamation);
        return false;
    }
    const QString copy = p.programFile(CopieBase);
    // A quick check that accepts the tables a secretary's copy may lack.
    if (const common::db::Verdict v =
            common::db::verifyDatabaseFile(copy, common::db::Check::Quick, common::update::TablesACopyMayLack);
        !v) {
        QString text = QStringLiteral("Le fichier source ('Copie de Labo.mdb') est inutilisable :\n") + v.problem +
                       QLatin1Char('\n') + NotDone;
        // The repair advice is added only when the repair tool can mend this particular error.
        if (common::update::repairToolMends(copy, v.error))
            text += QLatin1Char('\n') + common::update::secretaryCopyRepairAdvice();
        prompts.message(text, MsgKind::Critical);
        return false;
    }
    return true;
}

void HandoverController::Mise_A_Jour_Base_Medecin() {
    platform::Prompts &prompts = *w_.services.prompts;
    const common::Paths &p = w_.paths;
    prompts.message(QStringLiteral("Commande à mettre en oeuvre pour la mise à jour de la base médecin à partir "
                                   "des données du secrétariat.\n\nLe fichier 'Copie de Labo.mdb', créé à partir "
                                   "du programme du secrétariat, doit être recopié, et présent, dans le "
                                   "répertoire de votre programme."),
                    MsgKind::Information);
    // A refusal here needs no reopening, because the data are still open.
    if (!updatePossible())
        return;
    if (!prompts.question(QStringLiteral("Mettre à jour la base médecin ?"), {}, false, MsgKind::Plain))
        return;

    // The doctor's database as it is before the merge replaces it: the
    // card's edits written, then the backup the exit makes.
    w_.closeData();
    // A damaged database is repaired before anything is merged into it.
    if (w_.LstL->count() > 0)
        if (const handover::Backup b = handover::makeBackup(p); !b.complete()) {
            // The backup is made only when the laboratory list has rows. When it is incomplete,
            // the doctor's database is still in place, so resumeWork reopens it; a damaged
            // database gets the backup's own message.
            resumeWork((b.damaged ? handover::backupMessage(b)
                                  : QStringLiteral("La sauvegarde de votre base de données n'a pas pu être faite :\n") +
                                        b.failure) +
                           QLatin1Char('\n') + NotDone,
                       true);
            return;
        }

    // When the exchange fails, doctorsDatabase tells whether Labo.mdb is still the doctor's
    // database, and so whether work resumes or the program stops.
    const handover::Exchange e = handover::exchangeNames(p, gate);
    if (!e.done) {
        resumeWork(QStringLiteral("Les fichiers n'ont pas pu être échangés :\n") + e.error + QLatin1Char('\n') +
                          NotDone,
                      e.doctorsDatabase);
        return;
    }
    QCoreApplication::processEvents();

    // The update program starts this program again at its end: that start
    // must not find this one still holding the folder.
    if (w_.instanceLock)
        w_.instanceLock->release();
    // SortieDirecte is set to 1 before the window is closed.
    if (w_.services.launcher->startProgram(p.programFile(ProgNivor))) {
        w_.SortieDirecte = 1;
        w_.close();
        return;
    }
    // The launch failed, so the lock is taken back and the exchange undone; startMain from the
    // recovery decides between resuming work and stopping.
    if (w_.instanceLock)
        w_.instanceLock->tryLock();
    const common::update::Recovery r = handover::undoExchange(p, gate);
    resumeWork(QStringLiteral("Le programme de mise à jour 'Nivor' n'a pas pu être lancé.\n") + NotDone +
                      QLatin1Char('\n') + handover::report(r),
                  r.startMain);
}

// After a refusal once the connections are closed: back to work on the
// doctor's database, or, while "Labo.mdb" still holds the secretary's copy,
// an end that leaves the update to the next start.
void HandoverController::resumeWork(const QString &message, bool doctorsDatabase) {
    // The reopen failure is added to the message, so one box reports everything.
    QString text = message;
    if (doctorsDatabase) {
        if (!w_.reopenData(w_.paths.programFile(Base)))
            text += QLatin1Char('\n') + NotReopened;
    } else {
        text += QStringLiteral("\nQuorvel va s'arrêter ; la mise à jour reprendra à son prochain lancement.");
    }
    w_.services.prompts->message(text, MsgKind::Critical);
    // The window closes only after the message has been shown.
    if (!doctorsDatabase) {
        w_.SortieDirecte = 1;
        w_.close();
    }
}

} // namespace labo
