/*
 * Handles the main window's laboratories list. A click points Data1 and Data3 at the laboratory's
 * rows, then updates the photo, titles, tab page and visit information. A double click deletes the
 * laboratory after confirmation and refills the list from an ordered query. Any press calls
 * Existe_Etude, and a right press also runs the quick search. The release records the selection in
 * LaboCourant, and chooseAsClicked repeats that press-and-release sequence for a line chosen by
 * program.
 */
#include "labo/laboratories/LaboratoriesController.h"

#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "labo/window/FrmLabo.h"
#include "labo/core/laboratories/Laboratories.h"
#include "platform/widgets/ListBox.h"
#include "labo/shell/TabPagesController.h"
#include "labo/core/CurrentPassage.h"
#include "labo/core/DbFailure.h"
#include "labo/laboratories/CardController.h"
#include "labo/laboratories/PassageDisplay.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/TabStrip.h"

#include <QPixmap>
#include <QPlainTextEdit>

namespace labo {

using common::db::RecordSource;
using common::db::Table;
using platform::MsgKind;
using platform::visible;

LaboratoriesController::LaboratoriesController(FrmLabo &w, TabPagesController &tabPages)
    : QObject(&w), w_(w), tabPages_(tabPages) {
    connect(w.LstL, &platform::ListBox::click, this, [this] { LstL_Click(); });
    connect(w.LstL, &platform::ListBox::dblClick, this, [this] { LstL_DblClick(); });
    connect(w.LstL, &platform::ListBox::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { LstL_MouseDown(b); });
    connect(w.LstL, &platform::ListBox::mouseUp, this, [this] { LstL_MouseUp(); });
}

void LaboratoriesController::LstL_Click() {
    // An empty list or no selection does nothing.
    if (w_.LstL->count() == 0 || w_.LstL->listIndex() < 0)
        return;
    const QString laboratory = w_.LstL->text();
    // Today's list follows the laboratory before the doctor check, so it follows even when no
    // doctor is recorded.
    followToday(laboratory);
    // With no doctor recorded, the handler returns before Data1 is opened, and the card stays on
    // its previous row.
    if (w_.LstM->count() == 0) {
        w_.services.prompts->message(QStringLiteral("Veuillez d'abord inscrire le nom du ou des médecins "
                                                    "concernés par ce programme."),
                                     MsgKind::Information);
        return;
    }
    // Without a doctor, Data3 keeps the row it holds, which belongs to
    // another pair: the missed appointment is read only from this pair's row.
    const bool passageLoaded = w_.LstM->listIndex() >= 0;
    if (passageLoaded)
        passage::loadPair(w_, laboratory, w_.LstM->text());
    // The failure message appears only when the open failed, the database is open and no row is
    // current. A failure with a closed database, or one that still leaves a current row, stays
    // silent.
    if (!w_.Data1.open(RecordSource(Table::Labo).where("Labo", laboratory)) && w_.Data1.database().isOpen() &&
        !w_.Data1.hasCurrent())
        w_.services.prompts->message(failureMessage(QStringLiteral("La fiche de ") + laboratory +
                                                        QStringLiteral(" n'a pas pu être lue."),
                                                    DbFailure::of(w_.Data1)),
                                     MsgKind::Critical);
    // The photo is redrawn whatever the outcome of the open.
    cardOf(w_).showPhoto();

    // Without a current row, the titles use the name from the list.
    const QString title = w_.Data1.hasCurrent() ? w_.Data1.text("Labo") : laboratory;
    w_.LblLaboratoire()->setText(QStringLiteral("Notes pour ") + title);
    w_.LblPrLa()->setText(QStringLiteral("Produits de ") + title);
    w_.Affiche_Dates_RV();

    // The tab strip is shown on page 1 only when it is hidden. A visible strip keeps its page.
    if (!visible(w_.Ts))
        w_.showTabPage(1);

    // These controls are shown again on each click, and FramePP is hidden.
    for (QWidget *c : std::initializer_list<QWidget *>{w_.CmdPp(), w_.CmdHelp(), w_.ChkAbs(), w_.LstP(), w_.Lblp(),
                                                       w_.LblCom(), w_.TxtCom(), w_.LblPrLa(), w_.CboMed(),
                                                       w_.CmdEnregistreMedoc()})
        c->show();
    w_.FramePP()->hide();

    // The yearly appointment count is redone only while PctRV is visible.
    if (visible(w_.PctRV()))
        w_.CompteRV_annuel();

    if (visible(w_.frame[1])) {
        tabPages_.clearMedicationChoice();
        w_.AfficheProduits();
    }

    // The missed appointment is checked only when this pair's row was loaded. It warns and
    // switches to page 2; otherwise the caption is set without a date.
    if (passageLoaded && passage::missedLastAppointment(w_.Data3)) {
        passage::warnMissedAppointment(w_, laboratory);
        w_.showTabPage(2);
    } else {
        passage::captionWithoutDate(w_);
    }
    passage::colourVisitsAllowed(w_);
}

// Today's list selects the laboratory's line, or none.
void LaboratoriesController::followToday(const QString &laboratory) {
    // Each line of today's list is reduced to its laboratory. positionOf then gives the line's
    // index, or none.
    QStringList labos;
    for (const QString &line : w_.LstJour->itemTexts())
        labos << laboratories::laboratoryOfTodayLine(line);
    w_.LstJour->setListIndex(laboratories::positionOf(labos, laboratory));
}

void LaboratoriesController::LstL_DblClick() {
    // Without a selection there is nothing to delete.
    if (w_.LstL->listIndex() < 0)
        return;
    const QString laboratory = w_.LstL->text();
    platform::Prompts &prompts = *w_.services.prompts;
    if (!prompts.question(QStringLiteral("Supprimer de la liste ") + laboratory +
                              QStringLiteral(", et supprimer tous ses rendez vous ?"),
                          {}, true))
        return;

    // The controls leave their rows (writing what the card holds) before the
    // rows go, and read what is left after.
    const std::pair<common::db::DataControl *, Table> controls[] = {
        {&w_.Data1, Table::Labo}, {&w_.Data3, Table::Passage}, {&w_.Data4, Table::Produit}};
    // Opening each control on the laboratory's rows makes it leave its current row first, which
    // writes the card's pending edits before the removal.
    for (auto [d, t] : controls)
        d->open(RecordSource(t).where("Labo", laboratory));
    DbFailure failure;
    const bool ok = laboratories::remove(w_.base, laboratory, &failure);
    // All three controls are refreshed after the removal, whether it succeeded or not.
    for (auto [d, t] : controls)
        d->refresh();
    // On failure the message carries the failure's explanation, and the list is left as it was.
    if (!ok) {
        prompts.message(QStringLiteral("Le laboratoire n'a pas pu être supprimé ; rien n'a été modifié.\n") +
                            failure.explained(),
                        MsgKind::Critical);
        return;
    }

    // The list and the current laboratory are emptied before the list is refilled.
    w_.LstL->clearItems();
    w_.LaboCourant.clear();
    // As the start-up fills it: an ordered query, not a walk of Data1 that
    // would show every row in the card on its way.
    w_.Data1.open(RecordSource(Table::Labo));
    // When the names cannot be read, the list stays empty and the welcome panel is shown.
    for (const QString &l : laboratories::orderedNames(w_.base).value_or(QStringList()))
        w_.LstL->addItem(l);
    w_.LblLaboratoire()->setText({});
    if (w_.LstL->count() > 0)
        w_.LstL->setListIndex(0);
    else
        w_.showWelcomePanel(); // the pages are not the strip's children: they go too
    passage::refreshAfterDeletion(w_);
}

void LaboratoriesController::LstL_MouseDown(Qt::MouseButton button) {
    // Existe_Etude runs on every press, whatever the button.
    w_.Existe_Etude();
    if (button == Qt::RightButton)
        quickSearch();
}

void LaboratoriesController::quickSearch() {
    const auto answer = w_.services.prompts->input(
        QStringLiteral("Inscrire les premières lettres \ndu nom du laboratoire"), QStringLiteral("Recherche rapide"));
    // A cancel or an empty answer does nothing.
    if (!answer || answer->isEmpty())
        return;
    // A negative index means no name matches. The message shows the answer in upper case.
    const int found = laboratories::quickSearch(w_.LstL->itemTexts(), *answer);
    if (found < 0) {
        w_.services.prompts->message(QStringLiteral("Pas de nom de laboratoire commençant par ") + answer->toUpper(),
                                     MsgKind::Information);
        return;
    }
    // The matching line is scrolled to the top of the list, then selected.
    w_.LstL->setTopIndex(found);
    w_.LstL->setListIndex(found);
}

// LaboCourant takes the list's selected text at each release.
void LaboratoriesController::LstL_MouseUp() { w_.LaboCourant = w_.LstL->text(); }

// Repeats a press and release for the given line: Existe_Etude, the selection, then LaboCourant.
// Neither quickSearch nor LstL_Click is called directly here.
void LaboratoriesController::chooseAsClicked(int line) {
    w_.Existe_Etude();
    w_.LstL->setListIndex(line);
    LstL_MouseUp();
}

} // namespace labo
