/*
 * Runs the six commands of the Options menu, each bound in the constructor to its menu key. Check
 * items read their new mark from the built menu bar, apply it to the shared ModuleState and write
 * it to the option's file through options::set; notKept warns when that file cannot be written.
 * The two doctor commands only set ModeChoixMedecin (1 for the start-up doctor, 2 for the alert
 * doctor) and ask the user to click a doctor in the list. The start-up alert instead creates or
 * removes an autostart entry and then marks the item after what actually exists.
 */
#include "labo/options/OptionsController.h"

#include "common/TextFile.h"
#include "labo/core/registry/AutostartRegistry.h"
#include "labo/window/FrmLabo.h"
#include "labo/window/MenuTable.h"
#include "platform/widgets/MenuBar.h"

#include <QDir>

namespace labo {

using platform::MsgKind;
using options::Option;

OptionsController::OptionsController(FrmLabo &w) : QObject(&w), w_(w) {
    struct Command {
        MenuKey key;
        void (OptionsController::*run)();
    };
    // Each menu key is paired with a member pointer, so one loop registers all six commands.
    const Command commands[] = {
        {u"keySelectMedecin", &OptionsController::Choix_Medecin_Lancement},
        {u"keyInterface", &OptionsController::Option_Interface_Coloree},
        {u"keySupprimeMess", &OptionsController::Option_Sans_Confirmation},
        {u"keyEnregistreHRV", &OptionsController::Option_Heure_RV},
        {u"keyMedecinAlerte", &OptionsController::Choix_Medecin_Alerte},
        {u"keyGenerer", &OptionsController::Option_Alerte_Demarrage}};
    // The lambda captures the member pointer by value, so each registration calls its own command.
    for (auto [key, command] : commands)
        w.menuCommands.on(key, [this, command] { (this->*command)(); });
}

// The bar has toggled the mark before the command runs: it is the new value.
bool OptionsController::checked(int position) const {
    // With no menu bar built yet this gives false, and the command then acts as if the item were
    // unticked.
    const platform::MenuBar *bar = w_.builtMenu();
    return bar && bar->isChecked(position);
}

void OptionsController::notKept(const QString &file) {
    const QString text = QStringLiteral("Le fichier \"%1\" n'a pas pu être écrit : ce choix ne sera pas "
                                        "conservé au prochain lancement.")
                             .arg(file);
    // The message names the bare file, while withReason is given its full path in the program
    // folder.
    w_.services.prompts->message(common::withReason(text, w_.paths.programFile(file)), MsgKind::Exclamation);
}

void OptionsController::store(Option o, int position) {
    // A false from options::set means the file was not written; the warning names the option's
    // file as given by fileOf.
    if (!options::set(w_.state, w_.paths, o, checked(position)))
        notKept(options::fileOf(o));
}

void OptionsController::Choix_Medecin_Lancement() {
    ModuleState &m = w_.state;
    // Ticked: only the pick is armed, with mode 1; nothing is stored until a doctor is chosen.
    if (checked(menupos::keySelectMedecin)) {
        w_.services.prompts->message(QStringLiteral("Clickez, dans la liste des médecins, sur celui à sélectionner "
                                                    "au lancement du programme ."),
                                     MsgKind::Plain);
        m.ModeChoixMedecin = 1;
        return;
    }
    // A pick still armed would record a doctor under an unticked item.
    if (m.ModeChoixMedecin == 1)
        m.ModeChoixMedecin = 0;
    // Unticked: the start-up doctor is cleared, and a failure names the Vs file.
    if (!options::clearStartupDoctor(m, w_.paths))
        notKept(common::files::Vs);
}

void OptionsController::Option_Interface_Coloree() {
    store(Option::InterfaceColoree, menupos::keyInterface);
    // The resize comes after the option is stored, so it runs with the new value.
    w_.Form_Resize();
}

void OptionsController::Option_Sans_Confirmation() { store(Option::SansConfirmation, menupos::keySupprimeMess); }

void OptionsController::Option_Heure_RV() { store(Option::EnregistreHeureRV, menupos::keyEnregistreHRV); }

void OptionsController::Choix_Medecin_Alerte() {
    ModuleState &m = w_.state;
    platform::Prompts &prompts = *w_.services.prompts;
    // With an alert doctor already chosen the user must confirm a change; with none, the
    // instruction comes at once.
    if (!m.MedecinAlerte.isEmpty() &&
        !prompts.question(QStringLiteral("Le médecin actuellement sélectionné est : ") + m.MedecinAlerte +
                          QStringLiteral(".\nVoulez-vous changer ?")))
        return;
    prompts.message(QStringLiteral("Pour sélectionner un médecin, clickez, dans la liste des médecins, sur celui "
                                   "qui est concerné par l'alerte."),
                    MsgKind::Plain);
    // Only the mode changes here; MedecinAlerte and every file stay as they were.
    m.ModeChoixMedecin = 2;
}

void OptionsController::Option_Alerte_Demarrage() {
    // The mark already toggled by the bar is what the user asks for.
    const bool wanted = checked(menupos::keyGenerer);
    if (wanted) {
        w_.services.prompts->message(QStringLiteral("Cette option permet de détecter une étude arrivant à son "
                                                    "terme au démarrage de l'ordinateur, sans avoir à lancer le "
                                                    "programme."),
                                     MsgKind::Information);
        registry::Cree_Alerte_Demarrage(w_.paths);
    } else {
        registry::Supprime_Alerte_Demarrage(w_.paths);
    }
    // The mark says what is there, not what was asked.
    const bool fileExists = registry::Existe_Alerte_Demarrage(w_.paths);
    if (platform::MenuBar *bar = w_.builtMenu())
        bar->setChecked(menupos::keyGenerer, fileExists);
    // A match means the request took effect: ticked with the entry created, or unticked with it
    // gone, shows nothing.
    if (fileExists == wanted)
        return;
    // The entry's path is the autostart folder plus AlertEntryName and ".desktop"; it is shown
    // with native separators, and only the failed creation gets a reason.
    const QString file = QDir(registry::autostartDir(w_.paths)).filePath(registry::AlertEntryName + QStringLiteral(".desktop"));
    const QString entry = QDir::toNativeSeparators(file);
    w_.services.prompts->message(
        wanted ? common::withReason(QStringLiteral("L'alerte au démarrage n'a pas pu être enregistrée : le fichier "
                                                   "'%1' n'a pas pu être écrit.")
                                        .arg(entry),
                                    file)
               : QStringLiteral("L'alerte au démarrage n'a pas pu être supprimée : le fichier '%1' n'a pas pu "
                                "être effacé.")
                     .arg(entry),
        MsgKind::Exclamation);
}

} // namespace labo
