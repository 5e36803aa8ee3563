// Writes pictures of the main window for review: a doctor's workstation with
// a few doctors and laboratories, coloured interface on and off, on two
// screen sizes, and its three tab pages; the "Options" menu, the coloured
// interface unticked from it, and the about box. PNG files go to the folder
// given as argument (the build's "screenshots" folder by default). Then the
// message boxes whose last sign must stay on the line of its word.
#include "labo/app/Program.h"
#include "labo/shell/ToolbarController.h"
#include "labo/window/FrmAP.h"
#include "labo/window/MenuTable.h"
#include "platform/widgets/MenuBar.h"
#include "platform/widgets/ComboList.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/RealServices.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/MaskedBox.h"
#include "common/SettingsStore.h"
#include "common/TextFile.h"
#include "common/WeekdayMaxima.h"
#include "common/db/Database.h"
#include "common/db/Schema.h"
#include "tests/support/WhenModal.h"

#include <QLineEdit>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenuBar>
#include <QTemporaryDir>
#include <cstdio>

namespace {

struct Shot {
    QString name;
    QSize screen;
    bool coloured;
    int page; // 0: welcome panel, else the tab page shown
    QString laboratory = QStringLiteral("BIOLAB"); // the one selected
};

// Too long for the card's title and the labels that name it.
const QString LongName = QStringLiteral("LABORATOIRES PHARMACEUTIQUES REUNIS DU GRAND OUEST");

void fill(labo::FrmLabo &w) {
    // What the menu and the start-up would have put there.
    for (const char *t : {"&Fichier", "&Maintenance", "&Afficher", "&Paramètres agenda",
                          "&Options", "&Requête", "&Aide"})
        w.SMXP->addMenu(QString::fromUtf8(t));
    w.setMenuBarHeight(270);
    w.setWindowTitle(QStringLiteral(
        "     Gestion de la visite médicale ...  [Version 1.3.4]       POSTE MEDECIN"));
    for (const char *m : {"Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août",
                          "Septembre", "Octobre", "Novembre", "Décembre"})
        w.CboMois()->addItem(QString::fromUtf8(m));
    for (const char *a : {"2024", "2025", "2026", "2027"})
        w.CboAn()->addItem(QString::fromLatin1(a));
    for (const char *d : {"DR MARTIN", "DR LEFÈVRE", "DR DUPONT", "DR ÉTIENNE"})
        w.LstM->addItem(QString::fromUtf8(d));
    for (const char *l : {"ALPHA PHARMA", "BIOLAB", "LABORATOIRES DURAND", "MEDIPROX",
                          "NOVALIS", "PHARMACIA DU SUD", "ZÉNITH SANTÉ", "OMÉGA GÉNÉRIQUES"})
        w.LstL->addItem(QString::fromUtf8(l));
    w.LblLaboDepart->setText(QStringLiteral("8 laboratoire(s) enregistré(s)"));
    w.LblJour->setText(QStringLiteral("Rendez-vous du jour : 16/12/2024"));
    w.LblDate->setText(QStringLiteral("16/12/2024"));
    w.lblVersion->setText(QStringLiteral("Version 1.3.4"));
    w.LblListeMed()->setText(QStringLiteral("3 médicaments listés"));
    for (const char *m : {"DOLIPRANE", "AMOXICILLINE", "SPASFON"})
        w.CboMed()->addItem(QString::fromLatin1(m));

    // A doctor selected.
    w.LstM->setListIndex(1);
    for (auto *l : {w.LstL, w.LstJour, w.LstH})
        l->setEnabled(true);
    w.LblJour->show();
    w.LblHist->show();
    w.LblMed->setText(w.LstM->text());
    w.LblMedRV()->setText(w.LstM->text());
    w.LstJour->addItem(QStringLiteral("BIOLAB (09h30)"));
    w.LstJour->addItem(QStringLiteral("NOVALIS"));
    for (const char *h : {"12/12/2024   MEDIPROX", "05/12/2024   BIOLAB",
                          "28/11/2024   ALPHA PHARMA", "21/11/2024   NOVALIS"})
        w.LstH->addItem(QString::fromLatin1(h));
}

void showPage(labo::FrmLabo &w, int page, const QString &laboratory) {
    if (page == 3)
        w.Ts->addTab(QStringLiteral("Agenda"));
    int line = -1;
    for (int i = 0; i < w.LstL->count() && line < 0; ++i)
        if (w.LstL->itemText(i) == laboratory)
            line = i;
    w.LstL->setListIndex(line >= 0 ? line : w.LstL->addItem(laboratory));
    w.LblLabo()->setText(laboratory);
    w.Lblp()->setText(laboratory);
    w.LblPrLa()->setText(QStringLiteral("Produits de ") + laboratory);
    w.LblLaboratoire()->setText(QStringLiteral("Notes pour ") + laboratory);
    w.Label5()->setText(QStringLiteral("Nombre de visites annuelles autorisées : "));
    w.LblNb()->setText(QStringLiteral("6"));
    w.LblNb()->move(w.Label5()->x() + w.Label5()->width(), w.LblNb()->y());
    w.Text1()->setText(QStringLiteral("Jean Moreau"));
    w.MEB1()->setText(QStringLiteral("0123456789"));
    w.LstRV()->addItem(QStringLiteral("05/12/2024"));
    w.LstP()->addItem(QStringLiteral("BIOCALM"));
    w.CboMois()->setListIndex(11);
    w.CboAn()->setListIndex(0);
    w.Ts->select(page);
    w.frame[size_t(page - 1)]->show();
    w.Ts->show();
}

// Answers the input boxes from a list, says yes to questions.
class Script : public platform::Prompts {
public:
    explicit Script(QStringList answers) : answers_(std::move(answers)) {}
    void message(const QString &text, platform::MsgKind, const QString &) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool question(const QString &, const QString &, bool, platform::MsgKind) override { return true; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override {
        return answers_.isEmpty() ? std::nullopt : std::optional<QString>(answers_.takeFirst());
    }
    std::optional<QString> openFile(const QString &, const QString &, const QString &) override { return {}; }
    int balloon(QWidget *, const QString &, platform::BalloonMode, const platform::BalloonStyle &) override {
        return 1;
    }
    QString defaultTitle() const override { return QStringLiteral("Gestion de la visite médicale"); }

private:
    QStringList answers_;
};

// The window of a shot with every handler: its menu, scaled to 1280x1024,
// open on `base` and shown.
bool showOn(QApplication &app, labo::FrmLabo &w, const QString &base) {
    w.FaitMenu();
    w.scaleToScreen(labo::scaling::Screen::fromPixels(1280, 1024));
    w.placeTabPages();
    if (!w.openData(base))
        return false;
    w.resize(1280, 1024 - 60);
    w.show();
    app.processEvents();
    return true;
}

// Writes the window's picture into `out`.
bool save(labo::FrmLabo &w, const QString &out, const QString &name) {
    const QString file = QDir(out).filePath(name + QStringLiteral(".png"));
    if (!w.grab().save(file))
        return false;
    std::printf("%s\n", qPrintable(file));
    return true;
}

// A doctor and a laboratory registered through the toolbar on an empty
// database, then selected.
bool registrationShots(QApplication &app, const QString &out, platform::RealServices &real) {
    QTemporaryDir dir;
    const common::Paths paths{dir.path(), dir.path(), dir.path()};
    const QString base = QDir(dir.path()).filePath(QStringLiteral("Labo.mdb"));
    if (!common::db::createEmptyDatabase(base))
        return false;
    Script script({QStringLiteral("Dr Lefèvre"), QStringLiteral("Biolab")});
    platform::Services services = real.services();
    services.prompts = &script;
    labo::ModuleState state;
    state.CheminBase = dir.path();
    labo::Program program(state, paths, services);
    labo::FrmLabo &w = program.window();
    labo::Controllers &controllers = program.controllers();
    if (!showOn(app, w, base))
        return false;
    controllers.toolbar().Img_Click(0);
    controllers.toolbar().Img_Click(1);
    w.LstM->setListIndex(0);
    app.processEvents();
    const bool ok = save(w, out, QStringLiteral("inscription-1280x1024"));
    w.closeData();
    return ok;
}

// The products page of a laboratory on a small database: a medication
// picked (the laboratories presenting it, its comment), then the panel of
// the products presented at today's visit.
struct Day : platform::Clock {
    QDate today() const override { return QDate(2024, 12, 16); }
};

bool productsPage(QApplication &app, const QString &out, platform::RealServices &real) {
    QTemporaryDir dir;
    const common::Paths paths{dir.path(), dir.path(), dir.path()};
    const QString base = QDir(dir.path()).filePath(QStringLiteral("Labo.mdb"));
    if (!common::db::createEmptyDatabase(base))
        return false;
    {
        common::db::Database db = common::db::Database::open(base).db;
        using common::db::Table;
        const char *const laboratories[] = {"BIOLAB", "NOVALIS", "LABORATOIRES DU SUD-OUEST", "MEDIPROX"};
        for (const char *l : laboratories)
            db.insert(Table::Labo, {{"Labo", QString::fromUtf8(l)}});
        const std::pair<const char *, const char *> products[] = {
            {"BIOLAB", "DOLIPRANE"}, {"BIOLAB", "BIOCALM"}, {"BIOLAB", "SPASFON"},
            {"NOVALIS", "DOLIPRANE"}, {"LABORATOIRES DU SUD-OUEST", "DOLIPRANE"}, {"MEDIPROX", "DOLIPRANE"}};
        for (auto [l, p] : products)
            db.insert(Table::Produit, {{"Labo", QString::fromUtf8(l)}, {"Produit", QString::fromUtf8(p)}});
        db.update(common::db::RecordSource(Table::Produit).where("Produit", "DOLIPRANE").where("Labo", "NOVALIS"),
                  {{"Infos", QStringLiteral("Forme pédiatrique en sachets.\nÉchantillons demandés.")}});
        const std::tuple<const char *, const char *, const char *> visits[] = {
            {"BIOLAB", "05/12/2024", "BIOCALM\nDOLIPRANE\n"}, {"BIOLAB", "16/12/2024", "DOLIPRANE\nSPASFON\n"},
            {"NOVALIS", "28/11/2024", ""}, {"NOVALIS", "07/01/2025", ""},
            {"LABORATOIRES DU SUD-OUEST", "12/12/2024", "DOLIPRANE\n"}};
        for (auto [l, d, p] : visits) {
            const QString date = QString::fromLatin1(d);
            db.insert(Table::Visite, {{"Medecin", QStringLiteral("DR LEFÈVRE")}, {"Labo", QString::fromUtf8(l)},
                                      {"Jour", date.mid(0, 2)}, {"Mois", date.mid(3, 2)}, {"An", date.mid(6, 4)},
                                      {"ProduitsPresentes", QString::fromUtf8(p)}});
        }
        db.close();
    }
    Script script({});
    Day day;
    platform::Services services = real.services();
    services.prompts = &script;
    services.clock = &day;
    labo::ModuleState state;
    state.CheminBase = dir.path();
    labo::Program program(state, paths, services);
    labo::FrmLabo &w = program.window();
    fill(w);
    w.LstL->clearItems();
    for (const char *l : {"BIOLAB", "NOVALIS", "LABORATOIRES DU SUD-OUEST", "MEDIPROX"})
        w.LstL->addItem(QString::fromUtf8(l));
    if (!showOn(app, w, base))
        return false;
    for (int i = 0; i < w.LstM->count(); ++i)
        if (w.LstM->itemText(i) == QStringLiteral("DR LEFÈVRE"))
            w.LstM->setListIndex(i);
    w.LstL->setListIndex(0);
    w.Ts->select(2);
    w.CboMed()->setListIndex(1); // DOLIPRANE
    app.processEvents();
    bool ok = save(w, out, QStringLiteral("produits-medicament-1280x1024"));
    w.CmdPp()->click();
    app.processEvents();
    ok = ok && save(w, out, QStringLiteral("produits-presentes-1280x1024"));
    w.closeData();
    return ok;
}

// The "Options" menu as the start-up marks it, the main window once
// "Interface colorée" is unticked from that menu, and the about box.
bool options(QApplication &app, const QString &out, platform::RealServices &real) {
    QTemporaryDir dir;
    const common::Paths paths{dir.path(), dir.path(), dir.path()};
    Script script({});
    platform::Services services = real.services();
    services.prompts = &script;
    labo::ModuleState state;
    labo::Program program(state, paths, services);
    labo::FrmLabo &w = program.window();
    fill(w);
    w.FaitMenu();
    platform::MenuBar &bar = w.menu();
    for (int item : {labo::menupos::keyInterface, labo::menupos::keyEnregistreHRV})
        bar.setChecked(item, true);
    bar.setEnabled(labo::menupos::keyGenerer, false);
    w.scaleToScreen(labo::scaling::Screen::fromPixels(1280, 1024));
    w.placeTabPages();
    w.resize(1280, 1024 - 60);
    w.show();
    app.processEvents();
    const auto save = [&](QWidget &widget, const char *name) {
        const QString file = QDir(out).filePath(QString::fromLatin1(name));
        if (!widget.grab().save(file))
            return false;
        std::printf("%s\n", qPrintable(file));
        return true;
    };
    QMenu *menu = bar.submenu(bar.position(QStringLiteral("KeyOptions")));
    if (!menu)
        return false;
    menu->adjustSize();
    if (!save(*menu, "menu-options.png"))
        return false;
    bar.click(labo::menupos::keyInterface);
    app.processEvents();
    if (!save(w, "accueil-1280x1024-option-uni.png"))
        return false;
    labo::FrmAP about(w);
    about.show();
    app.processEvents();
    return save(about, "apropos.png");
}

// December 2024 of the selected doctor: a few appointments, a full Tuesday,
// two absence days, no representative on weekends.
const QString Medecin = QStringLiteral("DR LEFÈVRE");

bool makeAgenda(const common::Paths &paths) {
    const QString path = paths.databaseFile(QStringLiteral("Labo.mdb"));
    if (!common::db::createEmptyDatabase(path))
        return false;
    common::db::Database db = common::db::Database::open(path).db;
    const std::pair<const char *, const char *> appointments[] = {
        {"02", "BIOLAB"},   {"02", "NOVALIS"}, {"05", "MEDIPROX"},   {"10", "BIOLAB"},
        {"10", "NOVALIS"},  {"10", "ALPHA PHARMA"}, {"12", "MEDIPROX"}, {"16", "BIOLAB"},
        {"16", "NOVALIS"},  {"19", "ZÉNITH SANTÉ"}, {"23", "BIOLAB"}};
    for (auto [day, laboratory] : appointments)
        if (!db.insert(common::db::Table::Visite,
                       {{QStringLiteral("Medecin"), Medecin}, {QStringLiteral("Labo"), QString::fromUtf8(laboratory)},
                        {QStringLiteral("Jour"), QString::fromLatin1(day)},
                        {QStringLiteral("Mois"), QStringLiteral("12")}, {QStringLiteral("An"), QStringLiteral("2024")},
                        {QStringLiteral("Heure"), QString()}}))
            return false;
    db.close();
    return common::writeLines(paths.databaseFile(QStringLiteral("Absences") + Medecin + QStringLiteral(".txt")),
                              {QStringLiteral("23/12/2024"), QStringLiteral("24/12/2024")});
}

void agenda(labo::FrmLabo &w, const common::Paths &paths) {
    w.state.CheminBase = paths.databaseDir;
    w.openData(paths.databaseFile(QStringLiteral("Labo.mdb")));
    for (int i = 0; i < w.LstM->count(); ++i)
        if (w.LstM->itemText(i) == Medecin)
            w.LstM->setListIndex(i);
    w.LblMed->setText(Medecin);
    w.LblMedRV()->setText(Medecin);
    for (int d = 0; d < 7; ++d)
        common::saveWeekdayMaximum(*w.settings, Medecin, d, d < 5 ? QStringLiteral("3") : QStringLiteral("0"));
}

// The message boxes whose last sign once wrapped onto a line of its own.
bool messageBoxes(const QString &out, platform::RealServices &real) {
    platform::Prompts &prompts = *real.services().prompts;
    const QString laboratory = QStringLiteral("LABORATOIRES PHARMACEUTIQUES REUNIS DU GRAND OUEST");
    const std::pair<const char *, QString> boxes[] = {
        {"message-rv-manque", laboratory + QStringLiteral(" ne s'est pas présenté à son dernier RV !")},
        {"question-suppression",
         QStringLiteral("Supprimer de la liste ") + laboratory + QStringLiteral(", et supprimer tous ses rendez vous ?")},
        {"question-courrier",
         QStringLiteral("Etes vous prêt à adresser un courrier à contact.visite@laboratoires-reunis.fr ?")},
    };
    bool ok = true;
    for (const auto &[name, text] : boxes) {
        const QString file = QDir(out).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        whenModal([&](QWidget *box) {
            ok = ok && box->grab().save(file);
            static_cast<QDialog *>(box)->done(0);
        });
        if (QString::fromLatin1(name).startsWith(QStringLiteral("message")))
            prompts.message(text, platform::MsgKind::Critical);
        else
            prompts.question(text, {}, false, platform::MsgKind::Plain);
        std::printf("%s\n", qPrintable(file));
    }
    return ok;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : QStringLiteral(QUORVEL_SHOTS_DIR);
    QDir().mkpath(out);
    QTemporaryDir dir;
    const common::Paths paths{dir.path(), dir.path(), dir.path()};
    platform::RealServices services(QStringLiteral("Gestion de la visite médicale"));
    if (!makeAgenda(paths)) {
        std::fprintf(stderr, "cannot make the agenda's database\n");
        return 1;
    }

    const std::vector<Shot> shots{
        {"accueil-1280x1024-colore", {1280, 1024}, true, 0},
        {"accueil-1280x1024-uni", {1280, 1024}, false, 0},
        {"accueil-1920x1080-colore", {1920, 1080}, true, 0},
        {"accueil-1920x1080-uni", {1920, 1080}, false, 0},
        {"fiche-1280x1024", {1280, 1024}, true, 1},
        {"produits-1280x1024", {1280, 1024}, true, 2},
        {"agenda-1280x1024", {1280, 1024}, true, 3},
        {"fiche-1920x1080", {1920, 1080}, false, 1},
        {"fiche-nom-long-1280x1024", {1280, 1024}, true, 1, LongName},
        {"produits-nom-long-1280x1024", {1280, 1024}, true, 2, LongName},
        {"fiche-nom-long-1366x768", {1366, 768}, true, 1, LongName},
        {"produits-nom-long-1366x768", {1366, 768}, true, 2, LongName},
        {"agenda-nom-long-1366x768", {1366, 768}, true, 3, LongName},
        {"fiche-nom-long-1920x1080", {1920, 1080}, true, 1, LongName},
    };
    for (const Shot &s : shots) {
        labo::ModuleState state;
        state.InterfaceColoree = s.coloured ? 1 : 0;
        labo::Program program(state, paths, services.services());
        labo::FrmLabo &w = program.window();
        fill(w);
        w.scaleToScreen(labo::scaling::Screen::fromPixels(s.screen.width(), s.screen.height()));
        w.placeTabPages();
        if (s.page == 3)
            agenda(w, paths);
        if (s.page > 0)
            showPage(w, s.page, s.laboratory);
        // Maximised: the screen less a title bar and a panel.
        w.resize(s.screen.width(), s.screen.height() - 60);
        w.show();
        app.processEvents();

        const QString file = QDir(out).filePath(s.name + QStringLiteral(".png"));
        if (!w.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    if (!productsPage(app, out, services)) {
        std::fprintf(stderr, "cannot make the products pictures\n");
        return 1;
    }
    if (!options(app, out, services)) {
        std::fprintf(stderr, "cannot make the options' pictures\n");
        return 1;
    }
    if (!registrationShots(app, out, services)) {
        std::fprintf(stderr, "cannot make the registration picture\n");
        return 1;
    }
    if (!messageBoxes(out, services)) {
        std::fprintf(stderr, "cannot make the message boxes' pictures\n");
        return 1;
    }
    return 0;
}
