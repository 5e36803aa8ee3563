#include "labo/options/ExitController.h"

#include "labo/core/DbFailure.h"
#include "labo/core/handover/Backup.h"
#include "platform/bound/StudiesView.h"
#include "platform/widgets/ListBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtDebug>

namespace labo {

using namespace common::files;
using platform::MsgKind;

ExitController::ExitController(FrmLabo &w) : QObject(&w), w_(w) {
    w.Form_QueryUnload = [this](FrmLabo::CloseReason r) { return Form_QueryUnload(r); };
    w.menuCommands.on(u"keyChangerChemin", [this] { Changer_Chemin_Base(); });
}

bool ExitController::Form_QueryUnload(FrmLabo::CloseReason reason) {
    using Reason = FrmLabo::CloseReason;
    if (closed_)
        return true;
    // The session may end while the question is shown: it then goes on as
    // if answered yes.
    if (!ending_ && w_.SortieDirecte == 0 && reason == Reason::Code &&
        !w_.services.prompts->question(QStringLiteral("Quitter Quorvel ?")) && !ending_)
        return false;
    // A hand-over has closed the connections itself and wants no backup.
    if ((w_.SortieDirecte == 0 || reason == Reason::CloseBox) && !storeAndBackUp(ending_))
        return false;
    closed_ = true;
    closeOtherWindows();
    return true;
}

bool ExitController::saveEdits(bool quietly) {
    QStringList unsaved;
    for (common::db::DataControl *d : {&w_.Data1, &w_.Data3, &w_.Data4})
        if (const auto failure = d->writeBack())
            unsaved << writeBackMessage(*failure);
    if (unsaved.isEmpty())
        return true;
    const QString text = unsaved.join(QStringLiteral("\n\n"));
    if (quietly) {
        qWarning().noquote() << text;
    } else {
        platform::Prompts &prompts = *w_.services.prompts;
        prompts.message(text, MsgKind::Critical);
        if (!ending_ && !prompts.question(QStringLiteral("Quitter Quorvel sans enregistrer ces modifications ?"), {},
                                          true) &&
            !ending_)
            return false;
    }
    for (common::db::DataControl *d : {&w_.Data1, &w_.Data3, &w_.Data4})
        d->discardChanges();
    return true;
}

bool ExitController::storeAndBackUp(bool quietly) {
    // The flag first: it is written with the card's edits.
    w_.Existe_Etude();
    if (!saveEdits(quietly))
        return false;
    w_.closeData();
    if (w_.LstL->count() == 0)
        return true; // the former backup stays as it is
    const QString text = handover::backupMessage(handover::makeBackup(w_.paths));
    if (text.isEmpty())
        return true;
    if (quietly) // nobody is there to answer a message
        qWarning().noquote() << text;
    else
        w_.services.prompts->message(text, MsgKind::Exclamation);
    return true;
}

void ExitController::closeOtherWindows() {
    // The about box has no parent: left open, it would keep the program
    // running. A second main window can only be another workstation's, in
    // tests that run two in one process: it goes its own way.
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t != &w_ && t->isVisible() && !qobject_cast<FrmLabo *>(t))
            t->close();
}

void ExitController::endSession() {
    if (closed_)
        return;
    ending_ = true;
    // Nobody answers a question on another workstation's changes now: the
    // stored values stay and what is not written is logged.
    for (common::db::DataControl *d : {&w_.Data1, &w_.Data3, &w_.Data4})
        reportWriteBacks(*d, nullptr);
    for (QWidget *t : QApplication::topLevelWidgets())
        for (platform::StudiesView *v : t->findChildren<platform::StudiesView *>())
            v->endSession();
    // Dialogs first, so that the commands waiting on them give up.
    closeOtherWindows();
    w_.close();
}

void ExitController::Changer_Chemin_Base() {
    platform::Prompts &prompts = *w_.services.prompts;
    prompts.message(QStringLiteral("Le chemin actuel est : ") + QDir::toNativeSeparators(w_.paths.databaseFile(Base)),
                    MsgKind::Plain);
    if (!prompts.question(QStringLiteral("Changer le chemin de la base de données ?")))
        return;
    if (!saveEdits(false))
        return;
    const QString cfg = w_.paths.programFile(CheminBase);
    // Told to start again, the user would find the same database.
    if (QFile::exists(cfg) && !QFile::remove(cfg)) {
        prompts.message(QStringLiteral("Le fichier 'CheminBase.cfg' n'a pas pu être supprimé : le chemin de la "
                                       "base de données n'est pas changé."),
                        MsgKind::Exclamation);
        return;
    }
    prompts.message(QStringLiteral("Vous devrez relancer Quorvel"), MsgKind::Information,
                    QStringLiteral("@ tout de suite ..."));
    w_.closeData(); // what the card holds, written before the end
    w_.SortieDirecte = 1;
    w_.close();
}

} // namespace labo
