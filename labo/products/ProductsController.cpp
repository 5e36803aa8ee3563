/*
 * Keeps LstP filled with the products of the laboratory selected in LstL. It lets the user add a
 * product typed in CboMed or delete one, and lists in LstLaPro the laboratories presenting the
 * product picked. AfficheProduits and Labo_Par_Produit are registered as window procedures, and
 * LstP_Click reaches Labo_Par_Produit through w_. Labo_Par_Produit moves the Data4 data control
 * onto that product's row, so TxtCom, bound to its "Infos" field, shows its comment. The comment
 * box is enabled only while Data4 has a current row. While the presented-products panel is open,
 * double clicks on LstP feed that panel instead.
 */
#include "labo/products/ProductsController.h"

#include "labo/core/DbFailure.h"
#include "labo/core/NameRules.h"
#include "labo/core/products/LaboratoriesPresenting.h"
#include "labo/core/products/MedicationList.h"
#include "labo/core/products/Products.h"
#include "labo/products/PresentedProductsController.h"
#include "labo/window/FrmLabo.h"
#include "platform/bound/BoundWidgets.h"
#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/TabStrip.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace labo {

using platform::MsgKind;
using platform::visible;

ProductsController::ProductsController(FrmLabo &w, PresentedProductsController &presented)
    : QObject(&w), w_(w), presented_(presented), infos_(w.Data4, "Infos") {
    reportWriteBacks(w.Data4, w.services.prompts);
    w.procedures.AfficheProduits.on([this] { AfficheProduits(); });
    w.procedures.Labo_Par_Produit.on([this](const QString &p) { Labo_Par_Produit(p); });
    w.whenPagesBuilt(this, [this] {
        // From here TxtCom edits the Infos field of Data4's current row.
        platform::bind(infos_, w_.TxtCom());
        connect(w_.LstP(), &platform::ListBox::click, this, [this] { LstP_Click(); });
        connect(w_.LstP(), &platform::ListBox::dblClick, this, [this] { LstP_DblClick(); });
        // Only the button is used: a right press acts as a double click.
        connect(w_.LstP(), &platform::ListBox::mouseDown, this,
                [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { LstP_MouseDown(b); });
    });
}

void ProductsController::enableComment() {
    const bool row = w_.Data4.hasCurrent();
    w_.LblCom()->setEnabled(row);
    w_.TxtCom()->setEnabled(row);
}

// Rebuilds LstP for the laboratory in LstL. products.value is listed whether or not the read
// succeeded, and a failure is reported after the list and controls are reset.
void ProductsController::AfficheProduits() {
    const QString laboratory = w_.LstL->text();
    const Read<QStringList> products = products::productsOf(w_.Data4, laboratory);
    // Updates are suspended while the list is refilled, so it repaints once.
    w_.LstP()->setUpdatesEnabled(false);
    w_.LstP()->clearItems();
    for (const QString &p : products.value)
        w_.LstP()->addItem(p);
    w_.LstP()->setUpdatesEnabled(true);
    // No product is picked after a refill, so the comment box is disabled and Lblp is emptied.
    w_.LblCom()->setEnabled(false);
    w_.TxtCom()->setEnabled(false);
    w_.Lblp()->setText({});
    w_.CmdFoc->setFocus();
    if (!products.ok())
        report(QStringLiteral("Les produits de ") + laboratory + QStringLiteral(" n'ont pas pu être lus."),
               *products.failure);
}

void ProductsController::report(const QString &what, const DbFailure &failure) {
    w_.services.prompts->message(failureMessage(what, failure), MsgKind::Critical);
}

// The laboratories are computed from the product, the doctor in LstM and today's date. Each line
// of the list keeps the full laboratory name as item data.
void ProductsController::Labo_Par_Produit(const QString &product) {
    const auto labs = products::laboratoriesPresenting(w_.Data4, w_.base, product, w_.LstM->text(),
                                                       w_.services.clock->today());
    platform::ListBox &list = *w_.LstLaPro();
    list.setUpdatesEnabled(false);
    list.clearItems();
    for (const products::PresentingLaboratory &l : labs.value) {
        // The line cuts long names: the whole name goes with it.
        const int i = list.addItem(products::lineOf(l));
        // LstLaPro_Click reads this data back instead of the cut name on the line.
        list.setItemData(i, l.laboratory);
    }
    list.setUpdatesEnabled(true);
    w_.LblLaPro()->setText(QStringLiteral("Laboratoire(s) présentant ") + product);
    // standOnComment moves Data4. enableComment follows so the box matches whether a row was
    // found.
    products::standOnComment(w_.Data4, product);
    w_.Lblp()->setText(product);
    w_.LblCom()->setText(QStringLiteral("Commentaires sur ") + product);
    enableComment();
    // The failure is reported after the labels and the comment are updated, with whatever list was
    // read.
    if (!labs.ok())
        report(QStringLiteral("Les laboratoires présentant ") + product + QStringLiteral(" n'ont pas pu être lus."),
               *labs.failure);
}

// Adds the upper-cased text of CboMed to the laboratory's products, after names::judge checks it
// against LstP's items. A name already listed is refused first, even without a laboratory. A blank
// name, a hidden tab strip or no laboratory selected then ends silently, and a name that breaks
// the line gets an error.
void ProductsController::CboMed_DblClick() {
    const QString product = products::upper(w_.CboMed()->text());
    platform::Prompts &prompts = *w_.services.prompts;
    auto alreadyListed = [&] {
        prompts.message(QStringLiteral("Produit déjà sélectionné !"), MsgKind::Information);
        w_.IgnorerCboMed = true;
        w_.CboMed()->setText({});
    };
    // The list's own rule, which the table's key follows: a name it lists in
    // other letters or with a blank after it is the same product.
    const names::Verdict verdict = names::judge(product, w_.LstP()->itemTexts());
    if (verdict == names::Verdict::Listed) {
        alreadyListed();
        return;
    }
    if (verdict == names::Verdict::Blank || !visible(w_.Ts) || w_.LstL->listIndex() < 0)
        return;
    if (verdict == names::Verdict::BreaksTheLine) {
        prompts.message(names::breaksTheLineMessage(QStringLiteral("un produit")), MsgKind::Critical);
        return;
    }
    w_.IgnorerCboMed = true;
    const QString laboratory = w_.LstL->text();
    DbFailure failure;
    // failure is read only on the Failed outcome.
    switch (products::addProduct(w_.Data4, laboratory, product, &failure)) {
    case products::Addition::Added:
        w_.CboMed()->setText({});
        showAdded(product);
        w_.TxtCom()->setFocus();
        return;
    case products::Addition::AlreadyThere: // added meanwhile by another workstation: listed as it is stored
        // When Data4 stands on a row, the spelling stored there is listed rather than the typed
        // one.
        showAdded(w_.Data4.hasCurrent() ? w_.Data4.text("Produit") : product);
        alreadyListed();
        return;
    case products::Addition::Failed:
        enableComment(); // no row may be left behind the box
        prompts.message(QStringLiteral("Le produit n'a pas pu être ajouté à ") + laboratory +
                            QStringLiteral(" ; rien n'a été modifié.\n") + failure.explained(),
                        MsgKind::Critical);
        return;
    }
}

// addItem returns the position of the new item. When that position already holds the selection,
// LstP_Click is called directly; otherwise selecting it leads there through its click.
void ProductsController::showAdded(const QString &product) {
    const int position = w_.LstP()->addItem(product);
    if (w_.LstP()->listIndex() == position)
        LstP_Click();
    else
        w_.LstP()->setListIndex(position); // its click shows the laboratories presenting it
    enableComment();
}

// Does nothing while the presented-products panel is open, so picking products for it leaves
// LstLaPro and the comment as they are.
void ProductsController::LstP_Click() {
    if (visible(w_.FramePP()) || w_.LstP()->listIndex() < 0)
        return;
    w_.Labo_Par_Produit(w_.LstP()->text());
}

// One gesture with two meanings: it adds to the presented list while the panel shows, and
// otherwise deletes the product from the laboratory.
void ProductsController::LstP_DblClick() {
    if (visible(w_.FramePP()))
        presented_.addSelectedProduct();
    else
        deleteProduct();
}

void ProductsController::LstP_MouseDown(Qt::MouseButton button) {
    if (button == Qt::RightButton)
        LstP_DblClick();
}

// Asks before removing. Confirmed or not, focus returns to CboMed, which is emptied.
void ProductsController::deleteProduct() {
    platform::Prompts &prompts = *w_.services.prompts;
    if (w_.LstP()->listIndex() < 0) {
        // With nothing selected only this prompt is shown, and the combo is left as it is.
        prompts.message(QStringLiteral("Supprimer quel produit ?"), MsgKind::QuestionOk);
        return;
    }
    const QString product = w_.LstP()->text();
    const QString laboratory = w_.LstL->text();
    if (prompts.question(QStringLiteral("Supprimer ") + product + QStringLiteral(" de chez ") + laboratory +
                         QStringLiteral(" ?"))) {
        if (products::removeProduct(w_.Data4, laboratory, product)) {
            // The list line goes only after removeProduct succeeded, so LstP keeps matching the
            // table.
            w_.LstP()->removeItemAt(w_.LstP()->listIndex());
            w_.Lblp()->setText({});
            w_.TxtCom()->setPlainText({});
            w_.LblCom()->setEnabled(false);
            w_.TxtCom()->setEnabled(false);
            w_.LblLaPro()->setText({});
            w_.LstLaPro()->clearItems();
        } else {
            // The explanation comes from Data4, where the removal was attempted.
            prompts.message(product + QStringLiteral(" n'a pas pu être supprimé de chez ") + laboratory +
                                QStringLiteral(" ; rien n'a été modifié.\n") + DbFailure::of(w_.Data4).explained(),
                            MsgKind::Critical);
        }
    }
    w_.CboMed()->setFocus();
    w_.IgnorerCboMed = true;
    w_.CboMed()->setText({});
}

} // namespace labo
