/*
 * Binds menu keys to the commands the window runs itself, through a table of key and
 * member-function pairs. repair closes the data and starts the repair program: if it starts, the
 * window closes, and if not, the base is reopened. about disables and minimises the main window
 * and shows one about box, kept in a QPointer and deleted with the controller. The free functions
 * register the hint messages of the menu table and the re-initialisation, which removes the Vs
 * file of the program folder.
 */
#include "labo/shell/MenuController.h"

#include "platform/widgets/Controls.h"
#include "labo/window/FrmLabo.h"
#include "labo/window/MenuTable.h"
#include "common/Paths.h"
#include "platform/services/Prompts.h"
#include "platform/widgets/TabStrip.h"
#include "labo/core/Version.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace labo {

MenuController::MenuController(FrmLabo &w) : QObject(&w), w_(w) {
    registerMenuCommands(w.menuCommands, *w.services.prompts, w.paths);
    struct Command {
        MenuKey key;
        void (MenuController::*run)();
    };
    const Command commands[] = {
        {u"keyExit", &MenuController::quit}, {u"keyReparer", &MenuController::repair},
        {u"keyAide", &MenuController::Aide},    {u"keyAP", &MenuController::about},
        {u"KeyAccueil", &MenuController::home}};
    // Each key gets a lambda that calls the member through its pointer on this controller.
    for (auto [key, command] : commands)
        w.menuCommands.on(key, [this, command] { (this->*command)(); });
}

// The QPointer is null once the box is gone, and deleting a null pointer does nothing.
MenuController::~MenuController() {
    // A window of its own, not a child of the main window, which it disables.
    delete aboutBox_.data();
}

void MenuController::quit() {
    // Closed by the program: its closing asks the exit question.
    w_.close();
}

void MenuController::repair() {
    using platform::MsgKind;
    platform::Prompts &prompts = *w_.services.prompts;
    const QString utile = w_.paths.programFile(common::files::ProgUtile);
    const QString notRepaired = QStringLiteral("\nLa base n'a pas été réparée.");
    // Closing without the repair tool would leave the user with nothing.
    if (!QFileInfo(utile).isFile()) {
        prompts.message(QStringLiteral("Le programme de réparation \"%1\" est absent du dossier du "
                                       "programme.")
                                .arg(common::files::ProgUtile) + notRepaired,
                        MsgKind::Exclamation);
        return;
    }
    // The tool rewrites the file: the card's edits first, and nothing of ours
    // left open on it.
    const QString file = w_.base.path();
    w_.closeData();
    // On a successful start SortieDirecte is set before close, so the closing runs with it set.
    if (w_.services.launcher->startProgram(utile)) {
        w_.SortieDirecte = 1;
        w_.close();
        return;
    }
    QString text = QStringLiteral("Le programme de réparation \"%1\" n'a pas pu être lancé.")
                       .arg(common::files::ProgUtile) + notRepaired;
    // An empty path means no base was open, so nothing is reopened. A failed reopen adds a line
    // asking for a restart.
    if (!file.isEmpty() && !w_.reopenData(file))
        text += QStringLiteral("\nLa base n'a pas pu être rouverte : relancez le programme.");
    prompts.message(text, MsgKind::Exclamation);
}

void MenuController::Aide() { w_.help().showContents(&w_); }

void MenuController::about() {
    w_.services.prompts->balloon(
        w_.Invisible, QStringLiteral("Merci d'avoir choisi\nQuorvel !\nVersion [%1]").arg(VersionProgramme),
        platform::BalloonMode::Message, platform::BalloonStyle{});
    w_.setEnabled(false);
    w_.showMinimized();
    // One box is made and reused. If it is destroyed, the QPointer turns null and the next call
    // makes a new one.
    if (!aboutBox_)
        aboutBox_ = new FrmAP(w_);
    aboutBox_->show();
}

void MenuController::home() { w_.showWelcomePanel(); }

// Nothing is done on a no. A missing Vs file counts as done, and only a failing removal stops
// before the closing message.
void reinitialise(platform::Prompts &prompts, const common::Paths &paths) {
    using platform::MsgKind;
    if (!prompts.question(QStringLiteral("Tout réinitialiser ?")))
        return;
    const QString vs = paths.programFile(common::files::Vs);
    if (QFile::exists(vs) && !QFile::remove(vs)) {
        // Saying it is done would be untrue: the next start would keep the settings.
        prompts.message(QStringLiteral("Le fichier 'Vs.ini' n'a pas pu être supprimé : "
                                       "la réinitialisation n'a pas été faite."),
                        MsgKind::Exclamation);
        return;
    }
    QCoreApplication::processEvents(); // let the window repaint under the question
    prompts.message(
        QStringLiteral("Cette réinitialisation ne sera disponible qu'au prochain lancement du programme."),
        MsgKind::Information);
}

// Each menu table entry with a non-empty hint gets a command showing that hint. The hint is copied
// into the lambda and prompts is held by reference, while paths is copied for the
// re-initialisation.
void registerMenuCommands(MenuDispatcher &dispatcher, platform::Prompts &prompts,
                          const common::Paths &paths) {
    for (const MenuEntry &e : kMenu)
        if (!e.hint.isEmpty())
            dispatcher.on(e, [&prompts, hint = e.hint.toString()] {
                prompts.message(hint, platform::MsgKind::Information);
            });
    dispatcher.on(u"keyReinitialiser", [&prompts, paths] { reinitialise(prompts, paths); });
}

} // namespace labo
