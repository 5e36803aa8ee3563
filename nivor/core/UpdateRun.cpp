#include "nivor/core/UpdateRun.h"

#include "common/update/FolderSteps.h"
#include "common/update/RepairAdvice.h"
#include "common/db/DatabaseFiles.h"

#include <QDir>
#include <QFileInfo>

namespace nivor {

using namespace common::update;
using platform::MsgKind;

UpdateRun::UpdateRun(Folder folder, platform::Prompts &prompts, platform::Launcher &launcher, Gate gate)
    : folder_(std::move(folder)), prompts_(prompts), launcher_(launcher), gate_(std::move(gate)),
      lock_(folder_.dir, InstanceName) {}

UpdateRun::Next UpdateRun::load() {
    switch (lock_.acquire()) {
    case platform::InstanceLock::Attempt::Acquired: break;
    case platform::InstanceLock::Attempt::Held:
        // The running one merges these files and starts the main program.
        prompts_.message(QStringLiteral("Le programme de mise à jour est déjà lancé !"), MsgKind::Information);
        return Next::Quit;
    case platform::InstanceLock::Attempt::Unavailable:
        // Nothing is touched: the main program's next start finds the update pending.
        prompts_.message(lock_.unavailableMessage(), MsgKind::Critical);
        return Next::Quit;
    }
    // What a run killed while taking its safety copy left, now that the folder is ours.
    common::db::removeScratchLeftovers(folder_.dir, {QFileInfo(folder_.safetyCopy()).fileName()});
    if (!QFileInfo::exists(folder_.target())) {
        if (QFileInfo::exists(folder_.source()))
            if (const FileResult r = takeSafetyCopy(folder_, gate_); !r)
                prompts_.message(r.error, MsgKind::Exclamation);
        prompts_.message(QStringLiteral("Le fichier source nécessaire pour la mise à jour  ('Copie de Labo.mdb')  "
                                        "est absent du dossier de Quorvel !"),
                         MsgKind::Information);
        prompts_.message(QStringLiteral("Le programme va s'arrêter.\n\nBien relire l'aide de Quorvel pour ce "
                                        "programme."),
                         MsgKind::Information);
        mayStartMain_ = true;
        closing();
        return Next::Quit;
    }
    if (!updateMarked(folder_)) {
        // Not left by the doctor's update command: "Labo.mdb" is the doctor's
        // own database (a restored folder beside the shipped empty copy).
        prompts_.message(QStringLiteral("Aucune mise à jour n'a été demandée : le fichier 'Copie de Labo.mdb' n'a "
                                        "pas été mis en place par la commande « Mise à jour de la base à partir "
                                        "des données du secrétariat ».\nRien n'a été modifié."),
                         MsgKind::Information);
        mayStartMain_ = true;
        closing();
        return Next::Quit;
    }
    if (const FileResult r = takeSafetyCopy(folder_, gate_); !r) {
        // A copy that cannot be read for what it holds, not for the disk.
        const common::db::Verdict v =
            common::db::verifyDatabaseFile(folder_.source(), common::db::Check::Quick, TablesACopyMayLack);
        fail(r.error, !v && repairToolMends(folder_.source(), v.error) ? Mendable::SecretaryCopy : Mendable::No);
        closing();
        return Next::Quit;
    }
    return Next::Merge;
}

namespace {

// The rows not taken, the first of them named.
QString notTakenMessage(const MergeResult &m) {
    QString text =
        m.skipped == 1
            ? QStringLiteral("1 ligne de la base du secrétariat n'a pas pu être reprise :")
            : QStringLiteral("%1 lignes de la base du secrétariat n'ont pas pu être reprises :").arg(m.skipped);
    for (const QString &row : m.notTaken)
        text += QStringLiteral("\n- ") + row + QLatin1Char('.');
    if (const qsizetype more = m.skipped - m.notTaken.size(); more > 0)
        text += more == 1 ? QStringLiteral("\net 1 autre.") : QStringLiteral("\net %1 autres.").arg(more);
    return text;
}

} // namespace

void UpdateRun::run(Progress &progress) {
    const MergeResult m = mergeDatabases(folder_, progress, gate_);
    if (!m.committed) {
        fail(m.error, m.mendable);
        return;
    }
    progress.message(QStringLiteral("Mise à jour terminée"));
    progress.clearCount();
    progress.pendingEvents();
    if (const FileResult r = finishUpdate(folder_, gate_); !r) {
        fail(r.error, Mendable::No);
        return;
    }
    progress.pendingEvents();
    merged_ = true;
    skipped_ = m.skipped;
    if (m.skipped > 0)
        prompts_.message(notTakenMessage(m), MsgKind::Information);
    if (!m.notice.isEmpty())
        prompts_.message(m.notice, MsgKind::Information);
    mayStartMain_ = true;
}

namespace {

// The run names the secretary's copy "Labo.mdb" and the doctor's database
// "Copie de Labo.mdb"; once the recovery has put the names back, the user
// finds them under others.
QString namedAsFound(const QString &message, const Folder &f, const Recovery &r) {
    const auto quoted = [](const QString &path) {
        return QLatin1Char('\'') + QDir::toNativeSeparators(path) + QLatin1Char('\'');
    };
    QStringList parts = message.split(quoted(f.source()));
    for (QString &part : parts)
        part.replace(quoted(f.target()), quoted(r.doctorsDatabase));
    return parts.join(quoted(r.secretaryCopy));
}

} // namespace

void UpdateRun::fail(const QString &error, Mendable mendable) {
    const Recovery r = recoverFolder(folder_, gate_);
    QString text = QStringLiteral("La mise à jour de la base de données n'a pas pu être faite.\n%1\n\n%2")
                       .arg(namedAsFound(error, folder_, r), r.report);
    // Only once the doctor's database has its name back: the repair tool
    // works on "Labo.mdb".
    if (r.startMain && mendable == Mendable::SecretaryCopy)
        text += QStringLiteral("\n\n") + secretaryCopyRepairAdvice();
    else if (r.startMain && mendable == Mendable::DoctorsDatabase)
        text += QStringLiteral("\n\n") + doctorsDatabaseRepairAdvice();
    prompts_.message(text, MsgKind::Critical);
    mayStartMain_ = r.startMain;
}

void UpdateRun::closing() {
    if (!mayStartMain_ || mainStarted_)
        return;
    mainStarted_ = true;
    lock_.release();
    if (!launcher_.startProgram(folder_.mainProgram()))
        prompts_.message(QStringLiteral("Le programme 'Labo' n'a pas pu être lancé."), MsgKind::Exclamation);
}

} // namespace nivor
