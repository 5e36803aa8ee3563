/*
 * Opens a panel on the products presented at one visit of the laboratory selected in LstL to the
 * doctor in LstM, lets the user edit that list in LstPP, and writes it back into the visit's row.
 * CmdPp_Click picks the visit: today's if there is one, else an earlier one the user accepts.
 * openOn fills LstPP and records the visit in opened_, and store writes the list for opened_.
 * store runs on "Quitter et enregistrer" or through the hook the tab strip calls. The event filter
 * clears opened_ when FramePP is hidden, so store has nothing to write once the panel is gone.
 */
#include "labo/products/PresentedProductsController.h"

#include "common/Dates.h"
#include "labo/core/DbFailure.h"
#include "labo/core/appointments/Appointments.h"
#include "labo/shell/TabPagesController.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PictureButton.h"

#include <QEvent>
#include <QPushButton>

namespace labo {

using platform::MsgKind;
using platform::visible;

PresentedProductsController::PresentedProductsController(FrmLabo &w, TabPagesController &tabPages)
    : QObject(&w), w_(w), tabPages_(tabPages) {
    // The tab controller calls this hook when it closes the panel after a yes to "Enregistrer les
    // sélections ?", so both ways of closing store through the same method.
    tabPages.storePresentedProducts = [this] { CmdQuitEnr_Click(); };
    // The page controls are reached only inside this callback, so their connections and the filter
    // on FramePP are set up there rather than directly.
    w.whenPagesBuilt(this, [this] {
        connect(w_.CmdPp(), &QAbstractButton::clicked, this, [this] { CmdPp_Click(); });
        connect(w_.CmdQuitEnr(), &QAbstractButton::clicked, this, [this] { CmdQuitEnr_Click(); });
        connect(w_.LstPP(), &platform::ListBox::dblClick, this, [this] { LstPP_DblClick(); });
        connect(w_.LstLaPro(), &platform::ListBox::click, this, [this] { LstLaPro_Click(); });
        // However the panel closes, the visit it was open on is forgotten.
        w_.FramePP()->installEventFilter(this);
    });
}

bool PresentedProductsController::eventFilter(QObject *watched, QEvent *event) {
    // Once opened_ is reset, store returns true without writing and openedVisit reports no visit.
    if (watched == w_.FramePP() && event->type() == QEvent::HideToParent)
        opened_.reset();
    // The event is passed on unchanged, so the panel still handles its own hiding.
    return QObject::eventFilter(watched, event);
}

// A failed read or no visit at all ends with a message and focus on CmdFoc, and a visit today
// opens straight away. Otherwise each earlier visit is offered in turn.
void PresentedProductsController::CmdPp_Click() {
    const QString laboratory = w_.LstL->text();
    const QDate today = w_.services.clock->today();
    const QString todayText = common::formatDate(today);
    const QString title = QStringLiteral("Rendez-vous de ") + laboratory;
    platform::Prompts &prompts = *w_.services.prompts;
    // The visits are split for the doctor and laboratory pair against today's date: a visit today,
    // earlier ones, and whether any exist.
    const products::PairVisits visits = products::pairVisits(w_.base, {w_.LstM->text(), laboratory}, today);
    if (visits.failure) { // nothing is known of his visits: no panel on them
        prompts.message(failureMessage(appointments::pairUnread({w_.LstM->text(), laboratory}) + u'.', *visits.failure),
                        MsgKind::Critical);
        w_.CmdFoc->setFocus();
        return;
    }
    if (!visits.any) {
        prompts.message(QStringLiteral("Aucun rendez-vous fixé pour ") + laboratory, MsgKind::Plain);
        w_.CmdFoc->setFocus();
        return;
    }
    // A visit today opens without a question.
    if (visits.today) {
        openOn(*visits.today, true);
        return;
    }
    prompts.message(QStringLiteral("Ce laboratoire n'a pas de rendez vous aujourd'hui !"), MsgKind::Information,
                    title);
    if (visits.earlier.empty()) {
        prompts.message(QStringLiteral("Aucun RV n'est enregistré pour ") + laboratory +
                            QStringLiteral("\n avant la date d'aujourd'hui  (") + todayText + QStringLiteral(") !"),
                        MsgKind::Information, title);
        w_.CmdFoc->setFocus();
        return;
    }
    // Questions follow the order of visits.earlier. A no moves to the next visit, and the first
    // yes opens that visit with today false.
    for (const products::Visit &v : visits.earlier)
        if (prompts.question(QStringLiteral("Produits présentés le ") + v.date + QStringLiteral(" ?"),
                             QStringLiteral("Produits présentés par ") + laboratory)) {
            openOn(v, false);
            return;
        }
    // Reached only when every earlier visit was declined.
    prompts.message(QStringLiteral("Pas d'autre RV enregistré, antérieur à aujourd'hui (") + todayText +
                        QStringLiteral(")."),
                    MsgKind::Information, title);
    w_.CmdFoc->setFocus();
}

// CmdPp, CmdHelp, CboMed and CmdEnregistreMedoc are hidden while the panel is open.
// hidePresentedProductsPanel shows them again.
void PresentedProductsController::openOn(const products::Visit &visit, bool today) {
    w_.FramePP()->show();
    opened_ = visit;
    w_.CmdPp()->hide();
    // Emptied first, so reopening on another visit does not append to the list of the previous
    // one.
    w_.LstPP()->clearItems();
    w_.LblPp()->setText(QStringLiteral("Produits présentés le ") + visit.date);
    for (QWidget *c : std::initializer_list<QWidget *>{w_.CmdHelp(), w_.CboMed(), w_.CmdEnregistreMedoc()})
        c->hide();
    const QStringList products = products::readPresented(visit.products);
    for (const QString &p : products)
        w_.LstPP()->addItem(p);
    // An empty list is reported only for an earlier visit. Today's visit opens silently with focus
    // on CmdFoc.
    if (products.isEmpty() && !today)
        w_.services.prompts->message(QStringLiteral("Aucun produit présenté n'a été enregistré le ") + visit.date +
                                         QStringLiteral("."),
                                     MsgKind::Information, QStringLiteral("Rendez-vous de ") + visit.laboratory);
    if (today)
        w_.CmdFoc->setFocus();
}

void PresentedProductsController::addSelectedProduct() {
    // Nothing is added while LstP has no selection (index -1).
    if (w_.LstP()->listIndex() >= 0)
        w_.LstPP()->addItem(w_.LstP()->text());
}

void PresentedProductsController::LstPP_DblClick() {
    // With no line selected, a double click does nothing.
    if (w_.LstPP()->listIndex() >= 0)
        w_.LstPP()->removeItemAt(w_.LstPP()->listIndex());
}

// On success the panel is closed through the tab controller, so the hidden buttons come back. That
// hide also resets opened_ through the event filter.
void PresentedProductsController::CmdQuitEnr_Click() {
    if (!store())
        return; // the panel stays open on its list: nothing typed is lost
    tabPages_.hidePresentedProductsPanel();
    w_.CmdFoc->setFocus();
}

// Returns false only when the write failed. A visit whose row is gone is reported and still counts
// as done, so the panel closes.
bool PresentedProductsController::store() {
    // With no visit open, as after the panel was hidden, there is nothing to write and closing
    // goes ahead.
    if (!opened_)
        return true;
    const products::Visit visit = *opened_;
    // toStored turns the lines of LstPP into the text written to the visit's row.
    switch (products::store(w_.base, visit, products::toStored(w_.LstPP()->itemTexts()))) {
    case products::Storing::Stored:
        return true;
    case products::Storing::Gone:
        w_.services.prompts->message(QStringLiteral("Le rendez-vous du ") + visit.date + QStringLiteral(" de ") +
                                         visit.laboratory +
                                         QStringLiteral(" n'existe plus : les produits présentés n'ont pas été "
                                                        "enregistrés."),
                                     MsgKind::Critical);
        return true;
    case products::Storing::Failed:
        break;
    }
    // Reached only from Failed. The base's own explanation of the failure is appended.
    w_.services.prompts->message(QStringLiteral("Les produits présentés n'ont pas pu être enregistrés.\n") +
                                     DbFailure::of(w_.base).explained(),
                                 MsgKind::Critical);
    return false;
}

// Shows the products stored for the visit a line of LstLaPro stands for. The line is read as a
// laboratory column of 20 characters followed by a date column of 10. A line whose date column is
// blank is ignored.
void PresentedProductsController::LstLaPro_Click() {
    const int i = w_.LstLaPro()->listIndex();
    if (i < 0)
        return;
    const QString line = w_.LstLaPro()->itemText(i);
    const QString date = line.mid(20, 10);
    if (date.trimmed().isEmpty())
        return;
    // The item data holds the full laboratory name set by Labo_Par_Produit. The cut name in the
    // first 20 characters is used only when that data is empty.
    QString laboratory = w_.LstLaPro()->itemData(i).toString().trimmed();
    if (laboratory.isEmpty())
        laboratory = line.left(20).trimmed();
    // The products are read for the doctor in LstM with that laboratory on that date.
    const Read<QString> presented = appointments::presentedProducts(w_.base, {w_.LstM->text(), laboratory}, date);
    if (!presented.ok()) {
        w_.services.prompts->message(
            failureMessage(appointments::presentedProductsUnread(date, laboratory), *presented.failure),
            MsgKind::Critical);
        return;
    }
    const QString &products = presented.value;
    // An empty stored text shows no message.
    if (!products.isEmpty())
        w_.services.prompts->message(products::presentedMessage(date, laboratory, products), MsgKind::Plain,
                                     QStringLiteral("   Produits présentés :"));
}

} // namespace labo
