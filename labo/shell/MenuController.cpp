#include "labo/shell/MenuController.h"

#include "platform/Controls.h"
#include "labo/window/FrmLabo.h"
#include "platform/ListBox.h"
#include "labo/shell/TabPagesController.h"
#include "labo/handover/HandoverController.h"
#include "platform/TabStrip.h"
#include "labo/core/Version.h"

#include <QFileInfo>

namespace labo {

MenuController::MenuController(FrmLabo &w) : QObject(&w), w_(w) {}

MenuController::~MenuController() {
    // A window of its own, not a child of the main window, which it disables.
    delete aPropos_.data();
}

void MenuController::attach(platform::MenuBar &bar) {
    bar_ = &bar;
    dispatcher_.attach(bar);
    registerMenuCommands(dispatcher_, *w_.services.prompts, w_.paths);
    const std::pair<const char *, void (MenuController::*)()> commands[] = {
        {"keyExit", &MenuController::Quitter}, {"keyReparer", &MenuController::Reparer},
        {"keyAide", &MenuController::Aide},    {"keyAP", &MenuController::APropos},
        {"KeyAccueil", &MenuController::Accueil}};
    for (auto [key, command] : commands)
        dispatcher_.on(QString::fromLatin1(key), [this, command] { (this->*command)(); });
    dispatcher_.on(QStringLiteral("keyListeMedicaments"),
                   [this] { w_.ongletsController().ListeMedicaments(); });
}

void MenuController::Quitter() {
    // Closed by the program: its closing asks the exit question.
    w_.close();
}

void MenuController::Reparer() {
    using platform::MsgKind;
    platform::Prompts &prompts = *w_.services.prompts;
    const QString utile = w_.paths.programFile(common::files::ProgUtile);
    const QString pasReparee = QStringLiteral("\nLa base n'a pas été réparée.");
    // Closing without the repair tool would leave the user with nothing.
    if (!QFileInfo(utile).isFile()) {
        prompts.message(QStringLiteral("Le programme de réparation \"%1\" est absent du dossier du "
                                       "programme.")
                                .arg(common::files::ProgUtile) + pasReparee,
                        MsgKind::Exclamation);
        return;
    }
    // The tool rewrites the file: the card's edits first, and nothing of ours
    // left open on it.
    const QString fichier = w_.base.path();
    w_.fermeDonnees();
    if (w_.services.launcher->startProgram(utile)) {
        w_.SortieDirecte = 1;
        w_.close();
        return;
    }
    QString texte = QStringLiteral("Le programme de réparation \"%1\" n'a pas pu être lancé.")
                        .arg(common::files::ProgUtile) + pasReparee;
    if (!fichier.isEmpty() && !rouvreDonnees(w_, fichier))
        texte += QStringLiteral("\nLa base n'a pas pu être rouverte : relancez le programme.");
    prompts.message(texte, MsgKind::Exclamation);
}

void MenuController::Aide() { w_.help().showContents(&w_); }

void MenuController::APropos() {
    w_.services.prompts->balloon(
        w_.Invisible, QStringLiteral("Merci d'avoir choisi\nQuorvel !\nVersion [%1]").arg(VersionProgramme),
        platform::BalloonMode::Message, platform::BalloonStyle{});
    w_.setEnabled(false);
    w_.showMinimized();
    if (!aPropos_)
        aPropos_ = new FrmAP(w_);
    aPropos_->show();
}

void MenuController::Accueil() {
    w_.Ts->hide();
    for (platform::Frame *f : w_.frame)
        f->hide();
}

} // namespace labo
