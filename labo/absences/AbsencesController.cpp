/*
 * Binds the keyJourRV menu command to JourRV. JourRV checks that a doctor is selected in LstM,
 * derives his absence file from the database folder, and runs FrmDate modally on it. FrmDate gets
 * today's date from the clock service and a callback that redraws the main window's agenda.
 */
#include "labo/absences/AbsencesController.h"

#include "labo/absences/FrmDate.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/ListBox.h"

namespace labo {

using platform::MsgKind;

// The controller is a child of the window, so it is deleted with it, and `this` in the handler
// lives as long as the window.
AbsencesController::AbsencesController(FrmLabo &w) : QObject(&w), w_(w) {
    w.menuCommands.on(u"keyJourRV", [this] { JourRV(); });
}

void AbsencesController::JourRV() {
    platform::Prompts &prompts = *w_.services.prompts;
    // A list index of -1 means no doctor is selected.
    if (w_.LstM->listIndex() < 0) {
        prompts.message(QStringLiteral("Sélectionnez un médecin."), MsgKind::Information);
        return;
    }
    const QString doctor = w_.LstM->text();
    const auto file = absences::AbsenceFile::of(w_.paths.databaseDir, doctor);
    // AbsenceFile::of gives no value when the doctor's name cannot form a file name; nothing is
    // opened in that case.
    if (!file) {
        prompts.message(QStringLiteral("Les absences de ") + doctor +
                            QStringLiteral(" ne peuvent pas être enregistrées : son nom contient "
                                           "« / », « \\ » ou un caractère nul, interdits dans un nom "
                                           "de fichier."),
                        MsgKind::Exclamation);
        return;
    }
    // exec blocks until the dialog closes. The dialog calls the Affiche_Agenda callback after each
    // accepted change, and again on closing.
    FrmDate f(doctor, *file, w_.services.clock->today(), prompts, [this] { w_.Affiche_Agenda(); }, &w_);
    f.exec();
}

} // namespace labo
