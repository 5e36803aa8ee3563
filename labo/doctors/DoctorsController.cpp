/*
 * Connects the doctor list's click, double click and mouse events to their handlers. A click first
 * records the doctor as the start-up doctor or the alert doctor when ModeChoixMedecin holds 1 or
 * 2, then runs the selection. Each pick sets ModeChoixMedecin back to 0, so one arming serves one
 * click. The selection fills the laboratory card, the day's appointments and the agenda through
 * the window. Work on the tab pages waits until they are built, and the addresses of the two
 * marker constants identify those pending actions.
 */
#include "labo/doctors/DoctorsController.h"

#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/PictureButton.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/ListBox.h"
#include "labo/core/doctors/Doctors.h"
#include "labo/window/MainMenu.h"
#include "platform/widgets/MenuBar.h"
#include "labo/window/MenuTable.h"
#include "labo/shell/TabPagesController.h"
#include "labo/core/CurrentPassage.h"
#include "labo/laboratories/PassageDisplay.h"
#include "common/SettingsFiles.h"
#include "common/TextFile.h"
#include "platform/widgets/TabStrip.h"

#include <QCoreApplication>

namespace labo {

using platform::MsgKind;
using common::files::DocAlerte;
using common::files::Medecin;
using common::files::Vs;

namespace {
// What a selection shows on the pages, shown when they are made if they are
// not yet: a start with its doctor does not make them.
const char DoctorOnPages = 0, ButtonsOnPages = 0;
} // namespace

DoctorsController::DoctorsController(FrmLabo &w, TabPagesController &tabPages)
    : QObject(&w), w_(w), tabPages_(tabPages) {
    // The controller is the context of each connection, so the connections end with it.
    connect(w.LstM, &platform::ListBox::click, this, [this] { LstM_Click(); });
    connect(w.LstM, &platform::ListBox::dblClick, this, [this] { LstM_DblClick(); });
    connect(w.LstM, &platform::ListBox::mouseDown, this, [this] { LstM_MouseDown(); });
    connect(w.LstM, &platform::ListBox::mouseUp, this, [this] { LstM_MouseUp(); });
}

void DoctorsController::LstM_Click() {
    // listIndex is below 0 when no row is selected; the pick is then skipped, but the selection
    // still runs with the list's text.
    const int position = w_.LstM->listIndex();
    const QString doctor = w_.LstM->text();
    if (position >= 0) {
        if (w_.state.ModeChoixMedecin == 1)
            pickStartupDoctor(position, doctor);
        else if (w_.state.ModeChoixMedecin == 2)
            pickAlertDoctor(doctor);
    }
    selection(doctor);
}

void DoctorsController::pickStartupDoctor(int position, const QString &doctor) {
    ModuleState &m = w_.state;
    if (w_.services.prompts->question(QStringLiteral("Sélectionner ") + doctor +
                                      QStringLiteral(" au lancement de Quorvel ?"))) {
        // The start-up maps this list position back through the doctors' list, so the stored value
        // is the row index, narrowed to int16_t.
        m.MedecinLancement = int16_t(position);
        // The new start-up doctor is already set in memory; a failed write only warns, and the
        // start-up doctor is lost at the next start.
        if (!common::writeVsIni(w_.paths.programFile(Vs), m))
            w_.services.prompts->message(
                common::withReason(QStringLiteral("Le fichier \"Vs.ini\" n'a pas pu être écrit : le médecin ne "
                                                  "sera pas sélectionné au prochain lancement."),
                                   w_.paths.programFile(Vs)),
                MsgKind::Exclamation);
    } else if (platform::MenuBar *bar = w_.builtMenu()) {
        // On refusal the menu check is cleared, which happens only once the menu has been built.
        bar->setChecked(menupos::keySelectMedecin, false);
    }
    m.ModeChoixMedecin = 0;
}

void DoctorsController::pickAlertDoctor(const QString &doctor) {
    ModuleState &m = w_.state;
    // The doctor becomes the alert doctor in memory and in the menu even when Doc_Alerte.ini
    // cannot be written.
    w_.services.prompts->message(QStringLiteral("Alerte pour les études de ") + doctor, MsgKind::Plain);
    if (!common::writeDocAlerte(w_.paths.programFile(DocAlerte), m.CheminBase, doctor))
        w_.services.prompts->message(common::withReason(QStringLiteral("Le fichier \"Doc_Alerte.ini\" n'a pas pu "
                                                                       "être écrit."),
                                                        w_.paths.programFile(DocAlerte)),
                                     MsgKind::Exclamation);
    m.MedecinAlerte = doctor;
    if (platform::MenuBar *bar = w_.builtMenu()) {
        // Generating alerts needs an alert doctor, so the command is enabled here.
        bar->setEnabled(menupos::keyGenerer, true);
        bar->setCaption(menupos::keyMedecinAlerte, alertDoctorCaption(doctor));
    }
    m.ModeChoixMedecin = 0;
}

void DoctorsController::selection(const QString &doctor) {
    if (platform::MenuBar *bar = w_.builtMenu())
        bar->setCaption(menupos::keyEtudes, studiesCaption(doctor));
    // The lists are enabled and the labels shown even when no doctor row is selected.
    for (QWidget *c : std::initializer_list<QWidget *>{w_.LstL, w_.LstJour, w_.LstH})
        c->setEnabled(true);
    w_.LblJour->show();
    w_.LblHist->show();

    if (w_.LstM->listIndex() >= 0) {
        w_.LblMed->setText(doctor);
        // Runs at once if the pages exist, or later once they are built, and the address of
        // DoctorOnPages identifies this action.
        w_.whenPagesBuilt(this, &DoctorOnPages, [this, doctor] { w_.LblMedRV()->setText(doctor); });
        // The warning reads the pair's own row: Data3 may still hold the row
        // of another pair (no laboratory selected), or none at all.
        bool passageLoaded = false;
        if (w_.LstL->count() > 0 && w_.LstL->listIndex() >= 0) {
            passage::loadPair(w_, w_.LstL->text(), doctor);
            passageLoaded = true;
            passage::colourVisitsAllowed(w_);
            // Repaints the colours before the warning without letting clicks in between, because
            // user input is excluded.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        if (passageLoaded && passage::missedLastAppointment(w_.Data3)) {
            passage::warnMissedAppointment(w_, w_.LstL->text());
            // Whether the selected tab is tab 1 is checked before the redisplays, and tab 2 is
            // shown afterwards in that case.
            const bool onCard = w_.Ts->caption(w_.Ts->selected()) == w_.Ts->caption(1);
            w_.Affiche_Dates_RV();
            w_.Affiche_Agenda();
            w_.Affiche_RV_Jour_et_Historique();
            if (onCard)
                w_.showTabPage(2);
        } else {
            passage::captionWithoutDate(w_);
            w_.Affiche_RV_Jour_et_Historique();
            w_.Affiche_Agenda();
            w_.Affiche_Dates_RV();
        }
    }
    // The products-presented panel closes without storing anything, and
    // gives back the buttons it hid.
    if (w_.pagesBuilt() && platform::visible(w_.FramePP())) {
        // The products-presented panel is closed only when the pages exist and it is visible;
        // otherwise the help button and the doctor combo are shown once the pages are built.
        tabPages_.hidePresentedProductsPanel();
    } else {
        w_.whenPagesBuilt(this, &ButtonsOnPages, [this] {
            w_.CmdHelp()->show();
            w_.CboMed()->show();
        });
    }
}

// A double click on no row does nothing.
void DoctorsController::LstM_DblClick() {
    if (w_.LstM->listIndex() < 0)
        return;
    const QString doctor = w_.LstM->text();
    platform::Prompts &prompts = *w_.services.prompts;
    if (!prompts.question(QStringLiteral("Supprimer de la liste ") + doctor + QStringLiteral(" ?")))
        return;

    using common::db::RecordSource;
    using common::db::Table;
    // The control leaves its rows (writing what the card holds) before the
    // rows go.
    w_.Data3.open(RecordSource(Table::Passage).where("Medecin", doctor));
    QStringList remaining;
    DbFailure failure;
    // remove fills remaining with the doctors left and failure with the reason; Data3 is refreshed
    // whether or not the removal worked.
    const bool ok = doctors::remove(w_.base, w_.paths.databaseFile(Medecin), doctor, &remaining, &failure);
    w_.Data3.refresh();
    if (!ok) {
        prompts.message(QStringLiteral("Le médecin n'a pas pu être supprimé ; rien n'a été modifié.\n") + failure.explained(),
                        MsgKind::Critical);
        return;
    }

    // The list is rebuilt from what remains, in upper case, and the current doctor and every panel
    // showing him are cleared; an empty list brings back the welcome panel.
    w_.LstM->clearItems();
    for (const QString &l : remaining)
        w_.LstM->addItem(l.toUpper());
    w_.MedecinCourant.clear();
    w_.LblMed->setText({});
    w_.LblMedRV()->setText({});
    w_.LstJour->clearItems();
    w_.LstH->clearItems();
    if (w_.LstM->count() == 0)
        w_.showWelcomePanel();
    passage::refreshAfterDeletion(w_);
}

// Checks the studies before the click handler runs.
void DoctorsController::LstM_MouseDown() { w_.Existe_Etude(); }

// MedecinCourant takes the list's text when the button is released.
void DoctorsController::LstM_MouseUp() { w_.MedecinCourant = w_.LstM->text(); }

} // namespace labo
