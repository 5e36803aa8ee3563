#include "labo/products/PresentedProductsController.h"

#include "common/Dates.h"
#include "labo/core/DbFailure.h"
#include "labo/core/agenda/AppointmentsModel.h"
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

PresentedProductsController::PresentedProductsController(FrmLabo &w, TabPagesController &onglets)
    : QObject(&w), w_(w), tabPages_(onglets) {
    onglets.storePresentedProducts = [this] { CmdQuitEnr_Click(); };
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
    if (watched == w_.FramePP() && event->type() == QEvent::HideToParent)
        opened_.reset();
    return QObject::eventFilter(watched, event);
}

void PresentedProductsController::CmdPp_Click() {
    const QString labo = w_.LstL->text();
    const QDate today = w_.services.clock->today();
    const QString aujourdhui = common::formatDate(today);
    const QString titre = QStringLiteral("Rendez-vous de ") + labo;
    platform::Prompts &prompts = *w_.services.prompts;
    const products::PairVisits visites = products::pairVisits(w_.base, {w_.LstM->text(), labo}, today);
    if (visites.failure) { // nothing is known of his visits: no panel on them
        prompts.message(failureMessage(appointments::pairUnread({w_.LstM->text(), labo}) + u'.', *visites.failure),
                        MsgKind::Critical);
        w_.CmdFoc->setFocus();
        return;
    }
    if (!visites.any) {
        prompts.message(QStringLiteral("Aucun rendez-vous fixé pour ") + labo, MsgKind::Plain);
        w_.CmdFoc->setFocus();
        return;
    }
    if (visites.today) {
        openOn(*visites.today, true);
        return;
    }
    prompts.message(QStringLiteral("Ce laboratoire n'a pas de rendez vous aujourd'hui !"), MsgKind::Information,
                    titre);
    if (visites.earlier.empty()) {
        prompts.message(QStringLiteral("Aucun RV n'est enregistré pour ") + labo +
                            QStringLiteral("\n avant la date d'aujourd'hui  (") + aujourdhui + QStringLiteral(") !"),
                        MsgKind::Information, titre);
        w_.CmdFoc->setFocus();
        return;
    }
    for (const products::Visit &v : visites.earlier)
        if (prompts.question(QStringLiteral("Produits présentés le ") + v.date + QStringLiteral(" ?"),
                             QStringLiteral("Produits présentés par ") + labo)) {
            openOn(v, false);
            return;
        }
    prompts.message(QStringLiteral("Pas d'autre RV enregistré, antérieur à aujourd'hui (") + aujourdhui +
                        QStringLiteral(")."),
                    MsgKind::Information, titre);
    w_.CmdFoc->setFocus();
}

void PresentedProductsController::openOn(const products::Visit &visit, bool today) {
    w_.FramePP()->show();
    opened_ = visit;
    w_.CmdPp()->hide();
    w_.LstPP()->clearItems();
    w_.LblPp()->setText(QStringLiteral("Produits présentés le ") + visit.date);
    for (QWidget *c : std::initializer_list<QWidget *>{w_.CmdHelp(), w_.CboMed(), w_.CmdEnregistreMedoc()})
        c->hide();
    const QStringList produits = products::readPresented(visit.products);
    for (const QString &p : produits)
        w_.LstPP()->addItem(p);
    if (produits.isEmpty() && !today)
        w_.services.prompts->message(QStringLiteral("Aucun produit présenté n'a été enregistré le ") + visit.date +
                                         QStringLiteral("."),
                                     MsgKind::Information, QStringLiteral("Rendez-vous de ") + visit.laboratory);
    if (today)
        w_.CmdFoc->setFocus();
}

void PresentedProductsController::addSelectedProduct() {
    if (w_.LstP()->listIndex() >= 0)
        w_.LstPP()->addItem(w_.LstP()->text());
}

void PresentedProductsController::LstPP_DblClick() {
    if (w_.LstPP()->listIndex() >= 0)
        w_.LstPP()->removeItemAt(w_.LstPP()->listIndex());
}

void PresentedProductsController::CmdQuitEnr_Click() {
    if (!store())
        return; // the panel stays open on its list: nothing typed is lost
    tabPages_.hidePresentedProductsPanel();
    w_.CmdFoc->setFocus();
}

bool PresentedProductsController::store() {
    if (!opened_)
        return true;
    QStringList noms;
    for (int i = 0; i < w_.LstPP()->count(); ++i)
        noms << w_.LstPP()->itemText(i);
    const products::Visit visite = *opened_;
    switch (products::store(w_.base, visite, products::toStored(noms))) {
    case products::Storing::Stored:
        return true;
    case products::Storing::Gone:
        w_.services.prompts->message(QStringLiteral("Le rendez-vous du ") + visite.date + QStringLiteral(" de ") +
                                         visite.laboratory +
                                         QStringLiteral(" n'existe plus : les produits présentés n'ont pas été "
                                                        "enregistrés."),
                                     MsgKind::Critical);
        return true;
    case products::Storing::Failed:
        break;
    }
    w_.services.prompts->message(QStringLiteral("Les produits présentés n'ont pas pu être enregistrés.\n") +
                                     DbFailure::of(w_.base).explained(),
                                 MsgKind::Critical);
    return false;
}

void PresentedProductsController::LstLaPro_Click() {
    const int i = w_.LstLaPro()->listIndex();
    if (i < 0)
        return;
    const QString ligne = w_.LstLaPro()->itemText(i);
    const QString date = ligne.mid(20, 10);
    if (date.trimmed().isEmpty())
        return;
    QString labo = w_.LstLaPro()->itemData(i).toString().trimmed();
    if (labo.isEmpty())
        labo = ligne.left(20).trimmed();
    const Read<QString> lus = appointments::presentedProducts(w_.base, {w_.LstM->text(), labo}, date);
    if (!lus.ok()) {
        w_.services.prompts->message(
            failureMessage(appointments::presentedProductsUnread(date, labo), *lus.failure), MsgKind::Critical);
        return;
    }
    const QString &produits = lus.value;
    if (!produits.isEmpty())
        w_.services.prompts->message(products::presentedMessage(date, labo, produits), MsgKind::Plain,
                                     QStringLiteral("   Produits présentés :"));
}

} // namespace labo
