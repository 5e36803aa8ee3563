/*
 * Handles the medication combo box of the product pages: a pick lists its laboratories, the user
 * emptying the text right after a pick offers to delete it, and the save button adds a typed name.
 * The list mirrors the Medoc file: every addition or deletion is written to the file first and
 * reaches the combo only when that succeeded. IgnorerCboMed and MedSelectionne, kept on the
 * window, carry the last pick from the click handler to the change handler. The connections are
 * made through whenPagesBuilt, once the pages exist.
 */
#include "labo/products/MedicationsController.h"

#include "common/TextFile.h"
#include "labo/core/NameRules.h"
#include "labo/core/products/MedicationList.h"
#include "labo/products/ProductsController.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PictureButton.h"

namespace labo {

using platform::MsgKind;

MedicationsController::MedicationsController(FrmLabo &w, ProductsController &products)
    : QObject(&w), w_(w), products_(products) {
    w.whenPagesBuilt(this, [this] {
        connect(w_.CboMed(), &platform::ComboList::click, this, [this] { CboMed_Click(); });
        connect(w_.CboMed(), &platform::ComboList::change, this, [this](bool byUser) { CboMed_Change(byUser); });
        connect(w_.CboMed(), &platform::ComboList::dblClick, this, [this] { products_.CboMed_DblClick(); });
        connect(w_.CmdEnregistreMedoc(), &QAbstractButton::clicked, this, [this] { CmdEnregistreMedoc_Click(); });
    });
}

QString MedicationsController::file() const { return w_.paths.databaseFile(common::files::Medoc); }

QStringList MedicationsController::entries() const { return w_.CboMed()->list()->itemTexts(); }

void MedicationsController::showCount() { w_.LblListeMed()->setText(products::countCaption(w_.CboMed()->count())); }

void MedicationsController::CboMed_Click() {
    if (w_.CboMed()->listIndex() < 0)
        return; // the program cleared the pick
    // A fresh pick arms the change handler, so emptying the text next may offer the deletion.
    w_.IgnorerCboMed = false;
    w_.MedSelectionne = w_.CboMed()->text();
    // The products list loses its selection before the laboratories of the medication are listed.
    w_.LstP()->setListIndex(-1);
    w_.Labo_Par_Produit(w_.MedSelectionne);
}

void MedicationsController::CboMed_Change(bool byUser) {
    // Only the user emptying the text right after a pick asks; whatever the
    // program does to the text never does.
    if (byUser && !w_.IgnorerCboMed && w_.CboMed()->text().isEmpty() && !w_.MedSelectionne.isEmpty()) {
        if (w_.services.prompts->question(QStringLiteral("Supprimer ") + w_.MedSelectionne +
                                              QStringLiteral(" de la liste ?"),
                                          {}, false, MsgKind::Plain))
            deletePicked();
        // Answered either way, the flag stays as it was, so the pick remains armed.
        return;
    }
    // Any other change disarms until the next click: after picking X, typing one letter sets the
    // flag, and emptying the text afterwards asks nothing.
    w_.IgnorerCboMed = true;
}

void MedicationsController::deletePicked() {
    if (!products::removeMedication(file(), w_.MedSelectionne)) {
        w_.services.prompts->message(common::withReason(QStringLiteral("Le fichier \"Medoc.txt\" n'a pas pu être "
                                                                       "modifié : ") +
                                                            w_.MedSelectionne + QStringLiteral(" reste dans la liste."),
                                                        file()),
                                     MsgKind::Critical);
        return;
    }
    // By its value: the list may have changed since the pick.
    const QString picked = products::upper(w_.MedSelectionne);
    // Going backwards keeps the lower indexes valid after each removal, so every item equal in
    // upper case goes.
    for (int i = w_.CboMed()->count() - 1; i >= 0; --i)
        if (products::upper(w_.CboMed()->itemText(i)) == picked)
            w_.CboMed()->removeItemAt(i);
    // The laboratories shown for the deleted medication are cleared with it.
    w_.LblLaPro()->setText({});
    w_.LstLaPro()->clearItems();
    showCount();
}

void MedicationsController::CmdEnregistreMedoc_Click() {
    const QString text = w_.CboMed()->text();
    platform::Prompts &prompts = *w_.services.prompts;
    // The name is judged in upper case against the combo's items; a blank name only takes the
    // focus back.
    switch (names::judge(products::upper(text), entries())) {
    case names::Verdict::Blank:
        w_.CboMed()->setFocus();
        return;
    case names::Verdict::BreaksTheLine:
        prompts.message(names::breaksTheLineMessage(QStringLiteral("un médicament")), MsgKind::Critical);
        w_.CboMed()->setFocus();
        return;
    case names::Verdict::Listed:
        prompts.message(QStringLiteral("Produit déjà enregistré !"), MsgKind::Information);
        // The flag is set before the text is cleared, so the change that follows cannot offer a
        // deletion.
        w_.IgnorerCboMed = true;
        w_.CboMed()->setText({});
        w_.CboMed()->setFocus();
        return;
    case names::Verdict::Free:
        break;
    }
    // The file first: the list shows only what the file holds.
    if (!products::addMedication(file(), text)) {
        prompts.message(common::withReason(QStringLiteral("Le fichier \"Medoc.txt\" n'a pas pu être écrit : ") +
                                               text + QStringLiteral(" n'a pas été ajouté à la liste."),
                                           file()),
                        MsgKind::Critical);
        return;
    }
    // The combo holds the upper-case form, which is also what the scroll at the end looks for.
    const QString entry = products::upper(text);
    w_.CboMed()->addItem(entry);
    w_.IgnorerCboMed = true;
    showCount();
    // With a laboratory selected, the double-click handling runs while the text still holds the
    // new name, before it is cleared below.
    if (w_.LstL->listIndex() >= 0)
        products_.CboMed_DblClick();
    w_.CboMed()->setText({});
    // The first item equal to the new entry is scrolled to the top of the list.
    for (int i = 0; i < w_.CboMed()->count(); ++i)
        if (w_.CboMed()->itemText(i) == entry) {
            w_.CboMed()->list()->setTopIndex(i);
            break;
        }
}

} // namespace labo
