#include "labo/options/MaintenanceController.h"

#include "labo/core/laboratories/Laboratories.h"
#include "labo/core/options/MaintenanceRules.h"
#include "labo/window/FrmLabo.h"
#include "labo/window/MenuTable.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MenuBar.h"

namespace labo {

using common::db::Table;
using platform::MsgKind;

MaintenanceController::MaintenanceController(FrmLabo &w) : QObject(&w), w_(w) {
    w.menuCommands.on(u"keyPurger", [this] { Purger_Annee(); });
    w.menuCommands.on(u"keyPurgerRV", [this] { Purger_RV_Annules(); });
    w.menuCommands.on(u"keyRenomme", [this] { Renomme_Labo(); });
}

void MaintenanceController::Purger_Annee() {
    platform::Prompts &prompts = *w_.services.prompts;
    if (w_.LstM->listIndex() < 0) {
        prompts.message(QStringLiteral("Purger les rendez vous avec quel médecin ?"), MsgKind::Plain);
        return;
    }
    const QString doctor = w_.LstM->text();
    const auto year = prompts.input(
        QStringLiteral("Effacer tous les rendez-vous avec ") + doctor + QStringLiteral(" pour l'année choisie ?"),
        QStringLiteral("Purger la base données"), QString::number(w_.services.clock->today().year() - 1));
    if (!year || year->isEmpty())
        return;
    if (!prompts.question(QStringLiteral("Purger l'année ") + *year + QStringLiteral(" ?"), {}, false,
                          MsgKind::Plain))
        return;

    const options::Purge p = options::purgeYear(w_.base, doctor, *year);
    if (!p.ok) {
        prompts.message(QStringLiteral("Les rendez-vous n'ont pas pu être effacés ; rien n'a été modifié.\n") +
                            p.failure.explained(),
                        MsgKind::Critical);
        return;
    }
    if (p.count == 0) {
        prompts.message(QStringLiteral("Pas de rendez vous pour cette année."), MsgKind::Information);
        return;
    }
    w_.Affiche_RV_Jour_et_Historique();
    w_.Affiche_Agenda();
    w_.Affiche_Dates_RV();
}

void MaintenanceController::Purger_RV_Annules() {
    platform::Prompts &prompts = *w_.services.prompts;
    if (!prompts.question(QStringLiteral("Effacer la liste des rendez-vous annulés ?")))
        return;
    const options::Purge p = options::purgeCancelled(w_.base);
    if (!p.ok) {
        prompts.message(QStringLiteral("Les rendez-vous annulés n'ont pas pu être effacés ; rien n'a été "
                                       "modifié.\n") +
                            p.failure.explained(),
                        MsgKind::Critical);
        return;
    }
    if (p.count == 0) {
        prompts.message(QStringLiteral("Aucun rendez-vous annulé n'est a effacer."), MsgKind::Information);
        return;
    }
    prompts.message(QStringLiteral("Les rendez-vous annulés ont été effacés."), MsgKind::Information);
    if (platform::MenuBar *bar = w_.builtMenu())
        bar->setEnabled(menupos::keyPurgerRV, false);
}

namespace {

// Rows of a name whose laboratory is gone, which a rename onto it would repeat.
QString rowsLeft(Table t, const QString &name) {
    const QString what = t == Table::Passage ? QStringLiteral("Des droits de visite")
                         : t == Table::Visite ? QStringLiteral("Des rendez-vous")
                                              : QStringLiteral("Des produits");
    return what + QStringLiteral(" de ") + name + QStringLiteral(" sont encore enregistrés dans la base de données.");
}

} // namespace

void MaintenanceController::Renomme_Labo() {
    platform::Prompts &prompts = *w_.services.prompts;
    if (w_.LstL->listIndex() < 0) {
        prompts.message(QStringLiteral("Quel est le laboratoire à renommer ?"), MsgKind::QuestionOk);
        return;
    }
    const QString oldName = w_.LstL->text();
    const auto answer =
        prompts.input(QStringLiteral("Inscrire le nouveau nom"), QStringLiteral("Renommer"), oldName);
    const QString newName = options::newLaboratoryName(answer.value_or(QString()));
    if (newName.isEmpty())
        return;
    // The new laboratory's rule, against the other laboratories: its own
    // name in other letters is no duplicate.
    QStringList others = w_.LstL->itemTexts();
    others.removeAt(w_.LstL->listIndex());
    if (const QString refusal = laboratories::nameRefusal(newName, others); !refusal.isEmpty()) {
        prompts.message(refusal, MsgKind::Critical);
        return;
    }

    // The controls leave their rows first, so that what the card holds is
    // written under the former name and renamed with it. They hold no row
    // until read again after: a row kept from before would still carry the
    // former name, and the flag check on leaving it would act on that name.
    common::db::DataControl *const controls[] = {&w_.Data1, &w_.Data3, &w_.Data4};
    for (common::db::DataControl *d : controls)
        d->close();
    const options::Renaming r = options::renameLaboratory(w_.base, oldName, newName);
    for (common::db::DataControl *d : controls)
        d->refresh();
    if (r.outcome == options::Rename::Duplicate) {
        prompts.message(QStringLiteral("Nom déjà présent dans la liste !"), MsgKind::Critical);
        return;
    }
    if (r.outcome != options::Rename::Done) {
        prompts.message(QStringLiteral("Le laboratoire n'a pas pu être renommé ; rien n'a été modifié.\n") +
                            (r.outcome == options::Rename::RowsLeft ? rowsLeft(r.rowsLeftIn, newName)
                                                                       : r.failure.explained()),
                        MsgKind::Critical);
        return;
    }

    w_.LstL->removeItemAt(w_.LstL->listIndex());
    w_.LstL->addItem(newName);
    w_.LstL->setListIndex(-1);
    // No flag check may act on the former name, and no card shows a laboratory no longer selected.
    w_.LaboCourant.clear();
    w_.showWelcomePanel();
}

} // namespace labo
