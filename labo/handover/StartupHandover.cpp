#include "labo/handover/StartupHandover.h"

#include "labo/core/handover/HandoverFolder.h"
#include "labo/window/FrmLabo.h"
#include "platform/services/InstanceLock.h"
#include "platform/widgets/Controls.h"

#include <QFileInfo>

namespace labo {

using namespace common::files;
using platform::MsgKind;

namespace {

HandoverAtStartup updateInProgress(platform::Prompts &prompts) {
    // It works on these files and starts this program at its end; a
    // second update, or a recovery beside it, would undo its work.
    prompts.message(QStringLiteral("La mise à jour de la base de données est en cours.\n"
                                   "Quorvel redémarrera à la fin de celle-ci."),
                    MsgKind::Information);
    return HandoverAtStartup::End;
}

} // namespace

bool lockProgramFolder(platform::InstanceLock &lock, platform::Prompts &prompts) {
    switch (lock.acquire()) {
    case platform::InstanceLock::Attempt::Acquired:
        return true;
    case platform::InstanceLock::Attempt::Held:
        prompts.message(QStringLiteral("Le programme est déjà lancé !"), MsgKind::Information);
        return false;
    case platform::InstanceLock::Attempt::Unavailable:
        prompts.message(lock.unavailableMessage(), MsgKind::Critical);
        return false;
    }
    return false;
}

HandoverAtStartup handoverAtStartup(FrmLabo &w, platform::InstanceLock &lock) {
    const common::Paths &p = w.paths;
    platform::Prompts &prompts = *w.services.prompts;
    const platform::BalloonStyle blue{QColor(0, 0, 192), Qt::white, Qt::black};
    if (handover::updateRunning(p))
        return updateInProgress(prompts);
    // Only with the folder to ourselves: another instance may be in the
    // middle of its update command.
    if (QFileInfo::exists(p.programFile(TmpBase)) && lock.tryLock())
        if (const auto r = handover::resumeExchange(p))
            prompts.message(QStringLiteral("La mise à jour de la base de données avait été interrompue.\n") +
                                handover::report(*r),
                            MsgKind::Information);
    handover::FolderState state = handover::folderState(p);
    if (state == handover::FolderState::UpdatePending) {
        if (const QString why = handover::pendingUpdateProblem(p); !why.isEmpty()) {
            // The update program would fail on it at every start; the
            // secretary's data must not be opened as the doctor's either.
            prompts.message(QStringLiteral("La mise à jour de la base de données ne peut pas se faire :\n") + why +
                                QStringLiteral("\nQuorvel va s'arrêter."),
                            MsgKind::Critical);
            return HandoverAtStartup::End;
        }
        prompts.balloon(w.Invisible,
                        QStringLiteral("Quorvel [version 1.3.4]\n"
                                       "Le programme va faire la mise à jour de votre base de données."),
                        platform::BalloonMode::Message, blue);
        // The balloon waits for the user: meanwhile another instance may
        // have started the update, or the update may even be over.
        if (handover::updateRunning(p))
            return updateInProgress(prompts);
        if (!lockProgramFolder(lock, prompts))
            return HandoverAtStartup::End;
        state = handover::folderState(p);
    }
    if (state != handover::FolderState::UpdatePending && lock.tryLock())
        common::update::dropStaleMark(common::update::Folder(p.programDir));
    switch (state) {
    case handover::FolderState::UpdatePending: {
        w.SortieDirecte = 1;
        const bool started = w.services.launcher->startProgram(p.programFile(ProgNivor));
        lock.release(); // the program the update starts at its end must not be refused
        if (!started) {
            // Going on would open the secretary's data as the doctor's database.
            prompts.message(QStringLiteral("Le programme de mise à jour 'Nivor' n'a pas pu être lancé."),
                            MsgKind::Critical);
            return HandoverAtStartup::End;
        }
        return HandoverAtStartup::HandedOver;
    }
    case handover::FolderState::Installation:
        prompts.balloon(w.Invisible, QStringLiteral("Merci d'avoir choisi\nQuorvel [version 1.3.3] !"),
                        platform::BalloonMode::Message, blue);
        handover::installDatabase(p);
        handover::parkUpdateProgram(p);
        break;
    case handover::FolderState::UpdateProgramToPark:
        handover::parkUpdateProgram(p);
        break;
    case handover::FolderState::Normal:
        break;
    }
    return HandoverAtStartup::Continue;
}

} // namespace labo
