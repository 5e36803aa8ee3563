#include "labo/agenda/AppointmentsController.h"

#include "platform/ComboList.h"
#include "platform/Controls.h"
#include "common/Dates.h"
#include "labo/agenda/FrmHeure.h"
#include "labo/window/FrmLabo.h"
#include "labo/core/laboratories/Laboratories.h"
#include "platform/ListBox.h"
#include "platform/MaskedBox.h"
#include "labo/laboratories/PassageDisplay.h"
#include "platform/PictureButton.h"
#include "labo/core/agenda/AppointmentsModel.h"

#include <QEvent>
#include <QPushButton>
#include <QTimer>

namespace labo {

using platform::MsgKind;

RendezvousController::RendezvousController(FrmLabo &w) : QObject(&w), w_(w) {
    w.procedures.on(Procedure::Affiche_Dates_RV, [this] { Affiche_Dates_RV(); });
    w.procedures.on(Procedure::Affiche_RV_Jour_et_Historique, [this] { Affiche_RV_Jour_et_Historique(); });
    w.procedures.on(Procedure::CompteRV_annuel, [this] { CompteRV_annuel(); });

    connect(w.CmdRV, &QAbstractButton::clicked, this, [this] { CmdRV_Click(); });
    connect(w.CmdE, &QAbstractButton::clicked, this, [this] { CmdE_Click(); });
    connect(w.CmdExitRV, &QAbstractButton::clicked, this, [this] { CmdExitRV_Click(); });
    connect(w.CmdRVJour, &QAbstractButton::clicked, this, [this] { CmdRVJour_Click(); });
    connect(w.LstH, &platform::ListBox::click, this, [this] { LstH_Click(); });
    connect(w.LstJour, &platform::ListBox::click, this, [this] { LstJour_Click(); });
    connect(w.LstRV, &platform::ListBox::dblClick, this, [this] { LstRV_DblClick(); });
    connect(w.ChkAbs, &QCheckBox::toggled, this, [this] { ChkAbs_Click(); });
    // Only the mouse may start the missed-appointment command: the keyboard
    // would toggle the box without its question.
    w.ChkAbs->setFocusPolicy(Qt::NoFocus);
    w.ChkAbs->installEventFilter(this);
}

rdv::Paire RendezvousController::paire() const { return {w_.LstM->text(), w_.LstL->text()}; }

void RendezvousController::rafraichit() {
    w_.Affiche_Dates_RV();
    w_.Affiche_Agenda();
    w_.Affiche_RV_Jour_et_Historique();
}

// ---- The booking panel ----------------------------------------------------

void RendezvousController::masqueDateRV() {
    w_.MEB->setMask(QStringLiteral("##/##/#####"));
    w_.MoisMasque = rdv::moisMasque(w_.CboMois->listIndex());
    w_.AnMasque = rdv::anMasque(w_.CboAn->text());
    w_.MEB->setMask(rdv::masqueDate(w_.MoisMasque, w_.AnMasque));
    w_.MEB->update();
}

void RendezvousController::CmdRV_Click() {
    auto &prompts = *w_.services.prompts;
    if (w_.LblNb->text() == QLatin1String("0")) {
        prompts.message(w_.LstL->text() + QStringLiteral(" est interdit de passage avec ") +
                            w_.LstM->text(),
                        MsgKind::Critical, QStringLiteral("Laboratoire refusé"));
        w_.CmdFoc->setFocus();
        return;
    }
    if (w_.LstL->listIndex() < 0) {
        prompts.message(QStringLiteral("Quel est le laboratoire concerné ?"), MsgKind::QuestionOk);
        w_.CmdFoc->setFocus();
        return;
    }
    if (w_.CboMois->text().isEmpty()) {
        prompts.message(QStringLiteral("Quel mois ?"), MsgKind::QuestionOk);
        w_.CmdFoc->setFocus();
        return;
    }
    w_.CompteRV_annuel();
    masqueDateRV();
    w_.PctRV->show();
    w_.MEB->setFocus();
    w_.MEB->setCursorPosition(0);
    w_.CmdRV->setFocusHighlight(false);
}

void RendezvousController::finEnregistrement() {
    w_.CmdE->setFocusHighlight(false);
    w_.CmdExitRV->setFocusHighlight(false);
}

bool RendezvousController::ecrit(const rdv::Reservation &r) {
    if (!rdv::enregistre(w_.Data2, r, w_.state.HeureRVChoisie)) {
        w_.services.prompts->message(QStringLiteral("Le rendez-vous n'a pas pu être enregistré.\n\n") +
                                         w_.Data2.lastError(),
                                     MsgKind::Critical);
        return false;
    }
    rafraichit();
    return true;
}

void RendezvousController::CmdE_Click() {
    auto &prompts = *w_.services.prompts;
    w_.state.HeureRVChoisie.clear();
    // Read once: what the window shows may change while a question is open.
    const rdv::Reservation r{paire(), w_.MEB->text(), w_.CboMois->text(), w_.CboAn->text()};
    const auto refuse = [&](const QString &text, MsgKind kind) {
        w_.PctRV->hide();
        prompts.message(text, kind);
        finEnregistrement();
    };
    if (r.paire.medecin.isEmpty())
        return refuse(QStringLiteral("Sélectionnez un médecin."), MsgKind::Information);
    if (r.paire.labo.isEmpty())
        return refuse(QStringLiteral("Quel est le laboratoire concerné ?"), MsgKind::QuestionOk);
    if (!rdv::dateValide(r))
        return refuse(QStringLiteral("La date a été mal inscrite, ou n'est pas valide !\n\n") + r.date,
                      MsgKind::Critical);
    w_.PctRV->hide();
    // The holidays of the booked year, whatever year the agenda last drew.
    if (const auto motif = rdv::refus(w_.Data2, r, common::joursFeries(r.an)))
        return refuse(*motif, MsgKind::Critical);
    if (w_.state.EnregistreHeureRV == 1)
        w_.state.HeureRVChoisie = FrmHeure::demande(w_.Data2, r.paire.medecin, r.jour(),
                                                    common::Numero_Mois(r.nomMois), r.an, &w_);
    if (w_.state.SansConfirmation != 0) {
        ecrit(r);
    } else if (prompts.question(QStringLiteral("Laboratoire ") + r.paire.labo +
                                QStringLiteral("\nRendez-vous le  ") + r.jour() + QLatin1Char(' ') +
                                r.nomMois + QLatin1Char(' ') + r.an + QStringLiteral(" avec ") +
                                r.paire.medecin + QStringLiteral("\n\nConfirmez ?"))) {
        if (ecrit(r))
            prompts.message(QStringLiteral("A noter sur votre agenda papier."), MsgKind::Information);
    }
    finEnregistrement();
}

void RendezvousController::CmdExitRV_Click() {
    masqueDateRV();
    w_.PctRV->hide();
    finEnregistrement();
}

void RendezvousController::CmdRVJour_Click() {
    w_.services.prompts->message(QStringLiteral("Clickez sur la date choisie, dans le calendrier."),
                                 MsgKind::Information);
    w_.CmdFoc->setFocus();
}

// ---- The lists ------------------------------------------------------------

namespace {
void remplit(platform::ListBox *liste, const QStringList &lignes) {
    liste->clearItems();
    liste->QListWidget::addItems(lignes); // unsorted lists: in the order given
}
} // namespace

void RendezvousController::Affiche_Dates_RV() {
    remplit(w_.LstRV, rdv::datesRV(w_.Data2, paire()));
}

void RendezvousController::Affiche_RV_Jour_et_Historique() {
    const rdv::JourEtHistorique l =
        rdv::rvJourEtHistorique(w_.Data2, w_.LstM->text(), w_.services.clock->today());
    remplit(w_.LstJour, l.jour);
    remplit(w_.LstH, l.historique);
}

void RendezvousController::CompteRV_annuel() {
    const rdv::Paire p = paire();
    const int n = rdv::compteAnnuel(w_.Data2, p, w_.CboAn->text());
    if (const auto m = rdv::messageCompte(w_.Data3.text("Passage"), n, p.labo, w_.CboAn->text()))
        w_.services.prompts->message(*m, MsgKind::Information);
}

void RendezvousController::LstH_Click() {
    const QString ligne = w_.LstH->text();
    if (ligne.isEmpty())
        return;
    const QString date = ligne.left(10);
    const rdv::Paire p{w_.LstM->text(), ligne.mid(12)};
    const QString produits = rdv::produitsPresentes(w_.Data2, p, date);
    if (!produits.isEmpty())
        w_.services.prompts->message(QStringLiteral("Produits présentés le ") + date +
                                         QStringLiteral(" par ") + p.labo + QStringLiteral("\n\n") +
                                         produits,
                                     MsgKind::Plain, QStringLiteral("   Produits présentés :"));
}

void RendezvousController::LstJour_Click() {
    if (w_.LstJour->listIndex() < 0)
        return;
    const QString labo = laboratoires::laboDuJour(w_.LstJour->text());
    for (int i = 0; i < w_.LstL->count(); ++i)
        if (w_.LstL->itemText(i) == labo) {
            w_.LstL->setListIndex(i);
            w_.LstL->setFocus();
            return;
        }
}

void RendezvousController::LstRV_DblClick() {
    auto &prompts = *w_.services.prompts;
    const QString ligne = w_.LstRV->text();
    if (ligne.isEmpty())
        return;
    if (!prompts.question(QStringLiteral("Supprimer le rendez vous du ") + ligne + QStringLiteral(" ?")))
        return;
    if (rdv::annule(w_.base, w_.Data2, w_.Data5, paire(), ligne.left(10)) == rdv::Annulation::Echec)
        prompts.message(QStringLiteral("Le rendez-vous n'a pas pu être supprimé.\n\n") +
                            w_.base.lastError(),
                        MsgKind::Critical);
    rafraichit();
}

// ---- The missed appointment -------------------------------------------------

bool RendezvousController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == w_.ChkAbs) {
        if (event->type() == QEvent::MouseButtonPress)
            ChkAbs_MouseDown();
        else if (event->type() == QEvent::MouseButtonRelease)
            // A press that toggled nothing (another button, released
            // elsewhere) must not arm a later change by the program.
            QTimer::singleShot(0, this, [this] { w_.ClicAbs = false; });
    }
    return QObject::eventFilter(watched, event);
}

void RendezvousController::ChkAbs_MouseDown() { w_.ClicAbs = true; }

void RendezvousController::decocheAbsence() {
    w_.ClicAbs = false;
    w_.ChkAbs->setChecked(false);
    passage::legendeSansDate(w_);
}

void RendezvousController::ChkAbs_Click() {
    const bool coche = w_.ChkAbs->isChecked();
    platform::setForeColour(w_.ChkAbs, coche ? QColor(255, 0, 0) : QColor(Qt::black));
    if (!w_.ClicAbs)
        return;
    auto &prompts = *w_.services.prompts;
    w_.CmdFoc->setFocus();
    const rdv::Paire p = paire();
    const rdv::DernierRV dernier = rdv::dernierRV(w_.Data2, p, w_.services.clock->today());
    if (coche && dernier.aucun) {
        decocheAbsence();
        prompts.message(QStringLiteral("Aucun RV n'est enregistré pour ") + p.labo + QStringLiteral(" !"),
                        MsgKind::Exclamation);
        return;
    }
    if (coche && !dernier.date) {
        decocheAbsence();
        prompts.message(QStringLiteral("Aucun RV antérieur ou égal à ce jour n'est enregistré pour ") +
                            p.labo + QStringLiteral(" !"),
                        MsgKind::Exclamation);
        return;
    }
    if (coche) {
        const QString date = common::formatDate(*dernier.date);
        if (!prompts.question(p.labo + QStringLiteral(" ne s'est pas présenté à son RV du ") + date +
                                  QStringLiteral(" ?\nSi vous confirmez, ce RV va être effacé des "
                                                 "enregistrements.\n\nConfirmez ?"),
                              {}, true, MsgKind::Information)) {
            decocheAbsence();
            w_.ChkAbs->repaint();
            return;
        }
        if (!rdv::marqueAbsent(w_.base, w_.Data2, w_.Data3, p, *dernier.date)) {
            decocheAbsence();
            prompts.message(QStringLiteral("Le rendez-vous manqué n'a pas pu être enregistré."),
                            MsgKind::Critical);
            return;
        }
        passage::legendeAvecDate(w_, date);
        rafraichit();
    } else {
        // Unticked by hand: stored at once, as the confirmed case is.
        rdv::effaceAbsence(w_.Data3, p);
        passage::legendeSansDate(w_);
    }
    w_.ClicAbs = false;
}

} // namespace labo
