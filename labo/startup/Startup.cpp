#include "labo/startup/Startup.h"

#include "labo/core/startup/DateStyleCheck.h"

#include "labo/core/registry/AutostartRegistry.h"
#include "platform/ComboList.h"
#include "platform/Controls.h"
#include "common/Dates.h"
#include "labo/window/FrmLabo.h"
#include "labo/startup/FrmSecMed.h"
#include "platform/Grid.h"
#include "platform/ListBox.h"
#include "platform/PictureButton.h"
#include "labo/window/MainMenu.h"
#include "labo/handover/StartupHandover.h"
#include "common/SettingsFiles.h"
#include "common/TextFile.h"
#include "labo/core/Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <stdexcept>

namespace labo {

using namespace common::files;
using platform::MsgKind;

namespace {

// Any failure of the start-up's main steps ends the program with one message.
struct ErreurLancement : std::runtime_error {
    ErreurLancement() : std::runtime_error("start-up") {}
};

void exige(bool ok) {
    if (!ok)
        throw ErreurLancement();
}

const QString MessageErreur = QStringLiteral("Erreur au lancement du programme");

} // namespace

Demarrage::Demarrage(FrmLabo &w, platform::InstanceLock &lock, std::optional<scaling::Screen> screen)
    : w_(w), lock_(lock), screen_(screen) {
    w_.verrou = &lock_;
}

Demarrage::Issue Demarrage::Form_Load() {
    w_.FaitMenu();
    QCoreApplication::processEvents();
    QDir(w_.paths.programDir).mkpath(Sauvegarde);

    const Issue remise = etapesRemise();
    if (remise != Issue::Lance)
        return remise;

    try {
        const Issue issue = sequence();
        if (issue != Issue::Lance)
            w_.fermeDonnees(); // ends at once: no closing procedure, no backup
        return issue;
    } catch (const std::exception &) {
        w_.fermeDonnees();
        w_.services.prompts->message(MessageErreur, MsgKind::Critical);
        return Issue::Termine;
    }
}

Demarrage::Issue Demarrage::etapesRemise() {
    switch (handoverAtStartup(w_, lock_)) {
    case HandoverAtStartup::Continue: return Issue::Lance;
    case HandoverAtStartup::End: return Issue::Termine;
    case HandoverAtStartup::HandedOver: return Issue::Remis;
    }
    return Issue::Termine;
}

Demarrage::Issue Demarrage::sequence() {
    ModuleState &m = w_.state;
    platform::Prompts &prompts = *w_.services.prompts;

    // 5. One instance per program folder.
    if (!lock_.tryLock()) {
        prompts.message(QStringLiteral("Le programme est déjà lancé !"), MsgKind::Information);
        return Issue::Termine;
    }

    // 6. The date style.
    const QDate today = w_.services.clock->today();
    const QString aujourdhui = w_.services.dateStyle->shortDate(today);
    if (!dateStyleAccepted(aujourdhui)) {
        prompts.message(QStringLiteral("La configuration de date de Windows est incompatible avec ce programme.\n\n"
                                       "Le style de date courte doit être impérativement      jj/MM/aaaa"),
                        MsgKind::Plain);
        prompts.message(QStringLiteral("A tout à l'heure ..."), MsgKind::Plain);
        w_.services.launcher->startRegionalSettings();
        return Issue::Termine;
    }

    // 7. Scale to the screen.
    w_.scaleToScreen(screen_ ? *screen_ : screenOf(&w_));

    // 10. Month and year lists; selecting the year runs its handler.
    QStringList mois;
    for (const QString &n : common::NomsMois)
        mois << n;
    w_.CboMois->addItems(mois);
    QStringList ans;
    for (int a = 0; a < 4; ++a)
        ans << QString::number(today.year() + a);
    w_.CboAn->addItems(ans);
    w_.CboAn->setListIndex(0);

    // 11. The tab pages, hidden, page 1 current.
    w_.OngletCourant = 1;
    w_.placeTabPages();

    // 12. The database path.
    if (!cheminBase())
        return Issue::Termine;

    // 13. The photo folder.
    exige(QDir(m.CheminBase).mkpath(Photos));

    // 14. The five data controls.
    exige(w_.ouvreDonnees(w_.paths.databaseFile(Base)));

    medicaments();                                                  // 16
    platform::setBackColour(w_.LstP, QColor(245, 220, 170));        // 17
    static_cast<common::VsIni &>(m) = common::VsIni{};              // 18
    m.Poste = 0; // as the module starts: only "Vs.ini" or the role chooser set it
    medecinIni_ = medecins();                                       // 19
    if (!options())                                                 // 20, 21
        return Issue::Termine;
    if (!reglages())                                                // 22
        return Issue::Termine;
    couleurs();                                                     // 23
    laboratoires();                                                 // 24
    w_.LblJour->setText(QStringLiteral("Rendez-vous du jour : ") + aujourdhui); // 25
    w_.IgnorerCboMed = false;                                       // 26
    w_.SortieDirecte = 0;
    w_.LblDate->setText(aujourdhui);
    w_.CboMois->setListIndex(today.month() - 1);                    // 27
    w_.AgendaOuvert = false;                                        // 28
    w_.ClicAbs = false;
    w_.lblVersion->setText(QStringLiteral("Version ") + VersionProgramme); // 29
    poste();                                                        // 30
    medecinAlerte();                                                // 31
    testEtudes();                                                   // 32

    MenuDemarrage d;                                                // 15, 19, 21, 22, 30, 31, 33
    d.Poste = m.Poste;
    d.rvAnnules = w_.Data5.recordCount() > 0;
    d.medecinIni = medecinIni_;
    d.nbMedecins = w_.LstM->count();
    d.MedecinLancement = m.MedecinLancement;
    d.InterfaceColoree = m.InterfaceColoree;
    d.EnregistreHeureRV = m.EnregistreHeureRV;
    d.SansConfirmation = m.SansConfirmation;
    d.medecinAlerte = docAlerte_;
    d.alerteDemarrage = Existe_Alerte_Demarrage(w_.paths);
    AdapteMenuAuDemarrage(w_.menu(), d);
    return Issue::Lance;
}

// Reads "CheminBase.cfg", or asks for the database at the first start. False
// when the program must end.
bool Demarrage::cheminBase() {
    platform::Prompts &prompts = *w_.services.prompts;
    const QString cfg = w_.paths.programFile(CheminBase);
    QString chemin;
    if (!QFile::exists(cfg)) {
        prompts.message(QStringLiteral("Indiquer le chemin de votre base de données.\n\n"
                                       "Pour cela, sélectionnez le fichier 'Labo.mdb', qui se situe :\n\n"
                                       "- dans le répertoire de votre programme, si vous utilisez Quorvel de façon autonome,\n"
                                       "- sur le serveur principal, en cas d'utilisation en réseau."),
                        MsgKind::Plain);
        const auto pick = prompts.openFile(QStringLiteral("Sélection du fichier Labo.mdb"),
                                           QStringLiteral("*.mdb (*.mdb)"), w_.paths.programDir);
        // A wrong pick written down would make every later start fail: the
        // file must be a "Labo.mdb" of ours before it is recorded.
        bool valide = pick && QFileInfo(*pick).fileName() == Base;
        if (valide) {
            auto essai = common::db::Database::open(*pick);
            valide = bool(essai);
            essai.db.close();
        }
        if (!valide) {
            prompts.message(QStringLiteral("Chemin invalide ; fin de programme !"), MsgKind::Critical);
            return false;
        }
        chemin = QFileInfo(*pick).absoluteFilePath();
        prompts.message(QStringLiteral("Chemin de la base de données 'Labo.mdb' : \n\n") + chemin, MsgKind::Plain);
        exige(common::writeCheminBaseCfg(cfg, chemin));
    } else {
        const auto lu = common::readCheminBaseCfg(cfg);
        exige(lu.has_value());
        chemin = *lu;
    }
    exige(chemin.size() >= 9);
    w_.state.CheminBase = common::cheminBaseFromPath(chemin);
    w_.paths.databaseDir = w_.state.CheminBase;
    return true;
}

void Demarrage::medicaments() {
    const QString f = w_.paths.databaseFile(Medoc);
    if (QFile::exists(f)) {
        const auto lignes = common::readLines(f);
        exige(lignes.has_value());
        for (const QString &l : *lignes)
            w_.CboMed->addItem(l.toUpper());
    }
    w_.LblListeMed->setText(QString::number(w_.CboMed->count()) + QStringLiteral(" médicaments listés"));
}

bool Demarrage::medecins() {
    const QString f = w_.paths.databaseFile(Medecin);
    if (!QFile::exists(f)) {
        w_.services.prompts->message(
            QStringLiteral("Commencez par inscrire le nom des médecins concernés par ce programme.\n"
                           "Vous inscrirez ensuite les laboratoires au fur et à mesure."),
            MsgKind::Plain);
        return false;
    }
    const auto noms = common::readMedecins(f);
    exige(noms.has_value());
    for (const QString &n : *noms)
        w_.LstM->addItem(n.toUpper());
    return true;
}

bool Demarrage::options() {
    ModuleState &m = w_.state;
    m.EnregistreHeureRV = 1;
    m.InterfaceColoree = 1;
    const QString f = w_.paths.programFile(HeureRV);
    if (common::readHeureRv(f, m) == common::ReadStatus::Unreadable) {
        w_.services.prompts->message(QStringLiteral("Un fichier doit être modifié !\nRelancez le programme !"),
                                     MsgKind::Critical);
        QFile::remove(f);
        return false;
    }
    return true;
}

bool Demarrage::reglages() {
    ModuleState &m = w_.state;
    const QString f = w_.paths.programFile(Vs);
    if (!QFile::exists(f)) {
        FrmSecMed choix(m, w_.paths, *w_.services.prompts, &w_);
        const int r = choix.exec();
        exige(r != FrmSecMed::WriteFailed);
        return r == FrmSecMed::Confirmed;
    }
    exige(common::readVsIni(f, m) == common::ReadStatus::Ok);
    if (m.MedecinLancement < w_.LstM->count()) {
        if (m.MedecinLancement >= 0)
            w_.LstM->setListIndex(m.MedecinLancement); // runs the doctor selection
        w_.MedecinCourant = w_.LstM->text();
    }
    return true;
}

void Demarrage::couleurs() {
    const ModuleState &m = w_.state;
    using platform::vbColor;
    platform::setForeColour(w_.FG, vbColor(m.PoliceAgenda));
    platform::setForeColour(w_.LstL, vbColor(m.PoliceLabo));
    platform::setForeColour(w_.LstJour, vbColor(m.PoliceRVJour));
    platform::setForeColour(w_.LstH, vbColor(m.PoliceHisto));
    platform::setBackColour(w_.LstL, QColor(m.FondLaboR, m.FondLaboV, m.FondLaboB));
    platform::setBackColour(w_.LstJour, QColor(m.FondRVJourR, m.FondRVJourV, m.FondRVJourB));
    platform::setBackColour(w_.LstH, QColor(m.FondHistoR, m.FondHistoV, m.FondHistoB));
}

void Demarrage::laboratoires() {
    // Read through the connection, not by walking Data1: moving Data1 would
    // show every row in the card's bound fields.
    using common::db::RecordSource;
    using common::db::Table;
    const auto labos = w_.base.select(RecordSource(Table::Labo).orderBy("Labo"));
    exige(labos.has_value());
    if (labos->size() == 0)
        return; // the label keeps its design text
    for (int r = 0; r < labos->size(); ++r)
        w_.LstL->addItem(labos->text(r, 0));
    w_.LblLaboDepart->setText(QString::number(labos->size()) + QStringLiteral(" laboratoire(s) enregistré(s)"));
}

void Demarrage::poste() {
    const QString titre = QStringLiteral("     Gestion de la visite médicale ...  [Version ") +
                          VersionProgramme + QStringLiteral("]");
    if (w_.state.Poste == 0) {
        w_.setWindowTitle(titre + QStringLiteral("       POSTE SECRETAIRE"));
        w_.CmdEtude->setEnabled(false);
    } else if (w_.state.Poste == 1) {
        w_.setWindowTitle(titre + QStringLiteral("       POSTE MEDECIN"));
    }
}

void Demarrage::medecinAlerte() {
    const QString f = w_.paths.programFile(DocAlerte);
    if (!QFile::exists(f))
        return;
    const auto doc = common::readDocAlerte(f);
    exige(doc.has_value() && doc->lines >= 2);
    w_.state.MedecinAlerte = doc->medecin;
    docAlerte_ = doc->medecin;
}

// Whether a study of the alert doctor is due: the studies window then opens
// as an alert when the window first becomes active.
void Demarrage::testEtudes() {
    ModuleState &m = w_.state;
    m.ModeEtudes = 1;
    if (m.MedecinAlerte.isEmpty())
        return;
    using common::db::RecordSource;
    using common::db::Table;
    const auto etudes = w_.base.select(RecordSource(Table::Etude).where("Medecin", m.MedecinAlerte));
    exige(etudes.has_value());
    const int fin = common::db::tableDef(Table::Etude).position("DateFin");
    const QDate today = w_.services.clock->today();
    for (int r = 0; r < etudes->size(); ++r)
        if (common::isStudyDue(etudes->text(r, fin), today)) {
            m.ModeEtudes = 0;
            return;
        }
}

void Demarrage::Form_Activate() {
    w_.CmdFoc->setFocus();
    w_.Label5->setText(QStringLiteral("Nombre de visites annuelles autorisées : "));
    w_.Label5->adjustSize();
    w_.LblNb->move(w_.Label5->x() + w_.Label5->width(), w_.LblNb->y());
    if (w_.state.ModeEtudes == 0 && montreEtudes)
        montreEtudes(); // the studies window sets ModeEtudes to 2 when it closes
}

} // namespace labo
