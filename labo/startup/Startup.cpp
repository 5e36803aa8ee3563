#include "labo/startup/Startup.h"

#include "labo/core/startup/DateStyleCheck.h"
#include "labo/core/startup/EarlyRead.h"
#include "labo/core/DbFailure.h"
#include "labo/core/doctors/Doctors.h"
#include "labo/core/laboratories/Laboratories.h"
#include "labo/core/options/MaintenanceRules.h"

#include "labo/colours/StoredColours.h"
#include "labo/core/registry/AutostartRegistry.h"
#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "common/Dates.h"
#include "common/StudyTable.h"
#include "labo/window/FrmLabo.h"
#include "labo/startup/FrmSecMed.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PictureButton.h"
#include "labo/window/MainMenu.h"
#include "labo/handover/StartupHandover.h"
#include "common/SettingsFiles.h"
#include "common/TextFile.h"
#include "common/update/RepairAdvice.h"
#include "labo/core/Version.h"
#include "labo/core/products/MedicationList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

namespace labo {

using namespace common::files;
using platform::MsgKind;

namespace {

// Any failure of the start-up's main steps ends the program with one message.
struct StartupError : std::runtime_error {
    explicit StartupError(QString m = {}) : std::runtime_error("start-up"), message(std::move(m)) {}
    QString message; // in place of the usual one
};

void require(bool ok) {
    if (!ok)
        throw StartupError();
}

const QString StartupErrorMessage = QStringLiteral("Erreur au lancement du programme");

// The usual message, followed by what went wrong and what to do, when known.
[[noreturn]] void fail(const std::optional<QString> &why) {
    throw StartupError(why ? StartupErrorMessage + QStringLiteral("\n\n") + *why : QString());
}

// A file that cannot be read as a file (a folder, far too large...) is named.
void requireRead(bool ok, const QString &path) {
    if (!ok)
        fail(common::readRefusal(path));
}

void requireWritten(bool ok, const QString &path) {
    if (!ok)
        fail(common::changeRefusal(path));
}

// The repair tool, to start by hand: this program's menu is out of reach.
const QString RepairByHand = QStringLiteral("Pour remettre la base en ordre, lancez le programme « Utile » du "
                                            "dossier de Quorvel : c'est la commande « Réparer et compacter la base ».");

// A read the start-up needs. A damaged file is said, with the repair tool.
void requireFromDatabase(bool ok, const common::db::Database &db) {
    if (ok)
        return;
    const DbFailure failure = DbFailure::of(db);
    if (!failure.damaged())
        throw StartupError();
    fail(failure.detail + QStringLiteral("\n\n") + RepairByHand);
}

// The database file that does not open, said with what to do about it.
common::db::Database requireOpened(const QString &path, common::db::OpenResult opened) {
    using common::db::OpenError;
    if (opened)
        return opened.db;
    const QString otherBase =
        QStringLiteral("Pour choisir une autre base, supprimez le fichier « CheminBase.cfg » du dossier de Quorvel : "
                       "le prochain lancement la demandera.");
    QString what;
    switch (opened.error) {
    case OpenError::Damaged:
        what = RepairByHand;
        break;
    case OpenError::NotADatabase: // a damaged header too
    case OpenError::WrongSchema: {
        const QString restore = QStringLiteral("emettez à sa place la dernière sauvegarde de la base : le fichier "
                                               "« Copie de Labo.mdb » du dossier « Sauvegarde » de Quorvel, renommé "
                                               "« Labo.mdb ». ") +
                                otherBase;
        // The repair tool reads a file's rows whatever its header or tables;
        // a folder or another special file is nothing it can mend.
        what = common::update::repairToolMends(path, opened.error)
                   ? RepairByHand + QStringLiteral("\nSi « Utile » ne peut pas la réparer, r") + restore
                   : QStringLiteral("R") + restore;
        break;
    }
    case OpenError::Missing:
        what = QStringLiteral("Vérifiez que le dossier de la base est accessible (un disque ou un partage réseau "
                              "non connecté, par exemple). ") +
               otherBase;
        break;
    case OpenError::ReadOnly:
        what = QStringLiteral("Quorvel doit pouvoir modifier ce fichier : donnez à votre compte le droit d'écrire "
                              "dans ce fichier et dans son dossier (leurs permissions), puis relancez le programme.");
        break;
    case OpenError::Locked:
        what = QStringLiteral("Relancez le programme quand l'autre poste ou programme aura fini (une réparation ou "
                              "une mise à jour de la base, par exemple).");
        break;
    case OpenError::None:
    case OpenError::Failed:
        break;
    }
    fail(what.isEmpty() ? opened.message : opened.message + QStringLiteral("\n\n") + what);
}

} // namespace

Startup::Startup(FrmLabo &w, platform::InstanceLock &lock, std::optional<scaling::Screen> screen)
    : w_(w), lock_(lock), screen_(screen) {
    w_.instanceLock = &lock_;
}

Startup::Issue Startup::Form_Load() {
    w_.FaitMenu();
    QCoreApplication::processEvents();
    QDir(w_.paths.programDir).mkpath(Sauvegarde);

    const Issue handover = handoverSteps();
    if (handover != Issue::Run)
        return handover;

    try {
        const Issue issue = sequence();
        if (issue != Issue::Run)
            w_.closeData(); // ends at once: no closing procedure, no backup
        return issue;
    } catch (const std::exception &e) {
        w_.closeData();
        const auto *startup = dynamic_cast<const StartupError *>(&e);
        w_.services.prompts->message(startup && !startup->message.isEmpty() ? startup->message
                                                                            : StartupErrorMessage,
                                     MsgKind::Critical);
        return Issue::End;
    }
}

Startup::Issue Startup::handoverSteps() {
    switch (handoverAtStartup(w_, lock_)) {
    case HandoverAtStartup::Continue: return Issue::Run;
    case HandoverAtStartup::End: return Issue::End;
    case HandoverAtStartup::HandedOver: return Issue::HandedOver;
    }
    return Issue::End;
}

Startup::Issue Startup::sequence() {
    ModuleState &m = w_.state;
    platform::Prompts &prompts = *w_.services.prompts;

    // 5. One instance per program folder.
    if (!lockProgramFolder(lock_, prompts))
        return Issue::End;

    // 6. The date style.
    const QDate today = w_.services.clock->today();
    const QString todayText = w_.services.dateStyle->shortDate(today);
    if (!startup::dateStyleAccepted(todayText)) {
        prompts.message(QStringLiteral("La configuration de date de Windows est incompatible avec ce programme.\n\n"
                                       "Le style de date courte doit être impérativement      jj/MM/aaaa"),
                        MsgKind::Plain);
        prompts.message(QStringLiteral("A tout à l'heure ..."), MsgKind::Plain);
        w_.services.launcher->startRegionalSettings();
        return Issue::End;
    }

    // 7. Scale to the screen.
    w_.scaleToScreen(screen_ ? *screen_ : screenOf(&w_));

    // 10. Month and year lists; selecting the year runs its handler.
    QStringList month;
    for (const QString &n : common::MonthNames)
        month << n;
    w_.CboMois()->addItems(month);
    QStringList years;
    for (int a = 0; a < 4; ++a)
        years << QString::number(today.year() + a);
    w_.CboAn()->addItems(years);
    w_.CboAn()->setListIndex(0);

    // 11. The tab pages, hidden, page 1 current.
    w_.OngletCourant = 1;
    w_.placeTabPages();

    // 12. The database path.
    if (!readDatabasePath())
        return Issue::End;

    // 14, then 13: the photo folder is made only beside a database that
    // opens, never along a path that leads nowhere (a share not mounted).
    const QString file = w_.paths.databaseFile(Base);
    std::optional<startup::EarlyRead::Read> early = earlyRead ? earlyRead->take(file) : std::nullopt;
    require(w_.openData(early ? std::move(early->db) : requireOpened(file, common::db::Database::open(file))));
    if (early && early->startupDoctor && takeReadLists)
        takeReadLists(std::move(*early->startupDoctor));
    require(QDir(m.CheminBase).exists(Photos) || QDir(m.CheminBase).mkdir(Photos));
    // What the open found in the file (keys its rows repeat, objects not
    // ours) is said once, and the program goes on.
    if (const QString &found = w_.base.report().message; !found.isEmpty())
        prompts.message(found, MsgKind::Exclamation);

    // What the activation sets on the card, when the card is made after it.
    w_.whenPagesBuilt(&w_, [&w = w_] { placeVisitCount(w); });
    loadMedications();                                              // 16
    w_.whenPagesBuilt(&w_, [&w = w_] {                              // 17
        platform::setBackColour(w.LstP(), QColor(245, 220, 170));
    });
    static_cast<common::VsIni &>(m) = common::VsIni{};              // 18
    m.Poste = 0; // as the module starts: only "Vs.ini" or the role chooser set it
    doctorsFile_ = loadDoctors();                                   // 19
    if (!readOptions())                                             // 20, 21
        return Issue::End;
    if (!readSettings())                                            // 22
        return Issue::End;
    applyStoredColours(w_);                                         // 23
    fillLaboratories(early ? &early->laboratories : nullptr);       // 24
    w_.LblJour->setText(QStringLiteral("Rendez-vous du jour : ") + todayText); // 25
    w_.IgnorerCboMed = false;                                       // 26
    w_.SortieDirecte = 0;
    w_.LblDate->setText(todayText);
    w_.CboMois()->setListIndex(today.month() - 1);                  // 27
    w_.AgendaOuvert = false;                                        // 28
    w_.ClicAbs = false;
    w_.lblVersion->setText(QStringLiteral("Version ") + VersionProgramme); // 29
    adaptToWorkstation();                                           // 30
    readAlertDoctor();                                              // 31
    testStudies();                                                  // 32

    MenuAtStartup d;                                                // 15, 19, 21, 22, 30, 31, 33
    d.Poste = m.Poste;
    // Unread, taken as none: the item keeps the state it was made with.
    d.cancelledAppointments = options::anyCancelled(w_.base).value;
    d.doctorsFile = doctorsFile_;
    d.doctorCount = w_.LstM->count();
    d.MedecinLancement = m.MedecinLancement;
    d.InterfaceColoree = m.InterfaceColoree;
    d.EnregistreHeureRV = m.EnregistreHeureRV;
    d.SansConfirmation = m.SansConfirmation;
    d.alertDoctor = alertDoctor_;
    d.alertAtLogOn = registry::Existe_Alerte_Demarrage(w_.paths);
    adaptMenuAtStartup(w_.menu(), d);
    return Issue::Run;
}

// Reads "CheminBase.cfg", or asks for the database at the first start. False
// when the program must end.
bool Startup::readDatabasePath() {
    platform::Prompts &prompts = *w_.services.prompts;
    const QString cfg = w_.paths.programFile(CheminBase);
    QString path;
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
        bool valid = pick && QFileInfo(*pick).fileName() == Base;
        if (valid) {
            auto trial = common::db::Database::open(*pick);
            valid = bool(trial);
            trial.db.close();
        }
        if (!valid) {
            prompts.message(QStringLiteral("Chemin invalide ; fin de programme !"), MsgKind::Critical);
            return false;
        }
        path = QFileInfo(*pick).absoluteFilePath();
        prompts.message(QStringLiteral("Chemin de la base de données 'Labo.mdb' : \n\n") + path, MsgKind::Plain);
        requireWritten(common::writeCheminBaseCfg(cfg, path), cfg);
    } else {
        const auto stored = common::readCheminBaseCfg(cfg);
        requireRead(stored.has_value(), cfg);
        path = *stored;
    }
    require(path.size() >= 9);
    w_.state.CheminBase = common::databaseDirFromPath(path);
    w_.paths.databaseDir = w_.state.CheminBase;
    return true;
}

void Startup::loadMedications() {
    const QString f = w_.paths.databaseFile(Medoc);
    const auto lines = products::readMedications(f);
    requireRead(lines.has_value(), f);
    // Read now, so that a file that cannot be read stops the start; shown
    // when the products' page is made.
    w_.whenPagesBuilt(&w_, [&w = w_, lines = *lines] {
        w.CboMed()->addItems(lines);
        w.LblListeMed()->setText(products::countCaption(w.CboMed()->count()));
    });
}

bool Startup::loadDoctors() {
    const QString f = w_.paths.databaseFile(Medecin);
    if (!QFile::exists(f)) {
        w_.services.prompts->message(
            QStringLiteral("Commencez par inscrire le nom des médecins concernés par ce programme.\n"
                           "Vous inscrirez ensuite les laboratoires au fur et à mesure."),
            MsgKind::Plain);
        return false;
    }
    const auto names = common::readMedecinIni(f);
    requireRead(names.has_value(), f);
    w_.LstM->addItems(doctors::listedNames(*names));
    return true;
}

bool Startup::readOptions() {
    ModuleState &m = w_.state;
    m.EnregistreHeureRV = 1;
    m.InterfaceColoree = 1;
    const QString f = w_.paths.programFile(HeureRV);
    if (common::readHeureRv(f, m) != common::ReadStatus::Unreadable)
        return true;
    const QFileInfo fi(f);
    if (!fi.isDir() || fi.isSymLink()) {
        w_.services.prompts->message(QStringLiteral("Un fichier doit être modifié !\nRelancez le programme !"),
                                     MsgKind::Critical);
        QFile::remove(f);
        return false;
    }
    // A folder in its place: deleted like the file, it would come back at
    // every start. Moved aside instead (removed when empty), nothing in it lost.
    const QString folder = common::readRefusal(f).value_or(f);
    QString done;
    if (QDir().rmdir(f)) {
        done = QStringLiteral("Ce dossier était vide : il a été supprimé.");
    } else {
        QString aside;
        for (int n = 1; aside.isEmpty() || QFileInfo::exists(aside); ++n)
            aside = f + (n == 1 ? QStringLiteral(" (dossier)") : QStringLiteral(" (dossier %1)").arg(n));
        done = QDir().rename(f, aside)
                   ? QStringLiteral("Il a été renommé '%1', avec tout ce qu'il contient.")
                         .arg(QDir::toNativeSeparators(aside))
                   : QStringLiteral("Il n'a pas pu être déplacé : renommez-le ou supprimez-le.");
    }
    w_.services.prompts->message(QStringLiteral("Un fichier doit être modifié !\n") + folder + u' ' + done +
                                     QStringLiteral("\nRelancez le programme !"),
                                 MsgKind::Critical);
    return false;
}

bool Startup::readSettings() {
    ModuleState &m = w_.state;
    const QString f = w_.paths.programFile(Vs);
    if (!QFile::exists(f)) {
        FrmSecMed selection(m, w_.paths, *w_.services.prompts, &w_);
        const int r = selection.exec();
        requireWritten(r != FrmSecMed::WriteFailed, f);
        return r == FrmSecMed::Confirmed;
    }
    requireRead(common::readVsIni(f, m) == common::ReadStatus::Ok, f);
    if (m.MedecinLancement < w_.LstM->count()) {
        if (m.MedecinLancement >= 0)
            w_.LstM->setListIndex(m.MedecinLancement); // runs the doctor selection
        w_.MedecinCourant = w_.LstM->text();
    }
    return true;
}

void Startup::fillLaboratories(const QStringList *read) {
    // Read through the connection, not by walking Data1: moving Data1 would
    // show every row in the card's bound fields.
    const auto laboratories = read ? std::optional<QStringList>(*read) : laboratories::orderedNames(w_.base);
    requireFromDatabase(laboratories.has_value(), w_.base);
    if (laboratories->isEmpty())
        return; // the label keeps its design text
    w_.LstL->addItems(*laboratories); // in one go: one sort, one layout
    w_.LblLaboDepart->setText(QString::number(laboratories->size()) + QStringLiteral(" laboratoire(s) enregistré(s)"));
}

void Startup::adaptToWorkstation() {
    const QString title = QStringLiteral("     Gestion de la visite médicale ...  [Version ") +
                          VersionProgramme + QStringLiteral("]");
    if (w_.state.Poste == 0) {
        w_.setWindowTitle(title + QStringLiteral("       POSTE SECRETAIRE"));
        w_.whenPagesBuilt(&w_, [&w = w_] { w.CmdEtude()->setEnabled(false); });
    } else if (w_.state.Poste == 1) {
        w_.setWindowTitle(title + QStringLiteral("       POSTE MEDECIN"));
    }
}

void Startup::readAlertDoctor() {
    const QString f = w_.paths.programFile(DocAlerte);
    if (!QFile::exists(f))
        return;
    const auto doc = common::readDocAlerte(f);
    requireRead(doc.has_value(), f);
    require(doc->lines >= 2);
    w_.state.MedecinAlerte = doc->doctor;
    alertDoctor_ = doc->doctor;
}

// Whether a study of the alert doctor is due: the studies window then opens
// as an alert when the window first becomes active. It lists exactly these.
void Startup::testStudies() {
    ModuleState &m = w_.state;
    const auto due = common::listStudies(w_.base, common::StudySelection::due(m.MedecinAlerte),
                                         w_.services.clock->today());
    requireFromDatabase(due.has_value(), w_.base);
    m.ModeEtudes = due->empty() ? 1 : 0;
}

void Startup::placeVisitCount(FrmLabo &w) {
    w.Label5()->setText(QStringLiteral("Nombre de visites annuelles autorisées : "));
    w.Label5()->adjustSize();
    w.LblNb()->move(w.Label5()->x() + w.Label5()->width(), w.LblNb()->y());
}

void Startup::Form_Activate() {
    w_.CmdFoc->setFocus();
    // The card, once made: made later, it is set as it is made.
    if (w_.pagesBuilt())
        placeVisitCount(w_);
    // Once the activation is over: a modal window shown from inside it would
    // activate this one again as it closes. The studies window sets
    // ModeEtudes to 2, so the alert shows once.
    if (w_.state.ModeEtudes == 0 && showStudies)
        QTimer::singleShot(0, &w_, [&m = w_.state, show = showStudies] {
            if (m.ModeEtudes == 0)
                show();
        });
}

} // namespace labo
