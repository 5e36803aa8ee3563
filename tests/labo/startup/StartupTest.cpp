/*
 * Drives labo::Program::start over temporary folders and fake services, checking what it shows,
 * writes and returns as an Issue: Run, End or HandedOver. StartupTest::SetUpIn lays out program
 * and database folders as a doctor's first start leaves them; start() destroys any previous
 * Program before building the next one with the database folder left empty in its paths, so the
 * location must come from CheminBase.cfg. StartIn serves tests needing their own folder or a first
 * start, answering the role dialog through whenModal. EarlyRead hands the start a read of the
 * database made beforehand, which it takes only under conditions checked here.
 */
#include "labo/app/Program.h"
#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "labo/core/startup/EarlyRead.h"
#include "labo/core/CurrentPassage.h"
#include "platform/fake/FakeServices.h"
#include "labo/window/FrmLabo.h"
#include "labo/startup/FrmSecMed.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MenuBar.h"
#include "labo/window/MenuTable.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/QtPrompts.h"
#include "tests/support/WhenModal.h"
#include "labo/core/handover/HandoverFolder.h"
#include "common/SettingsFiles.h"
#include "tests/support/TestDirs.h"
#include "common/TextFile.h"
#include "common/db/Database.h"
#include "common/db/Schema.h"
#include "common/update/FolderSteps.h"
#include "tests/support/ImmutableFile.h"
#include "tests/support/KeylessDatabase.h"
#include "tests/support/PageMap.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace common::files;
using labo::Startup;
using Issue = labo::Startup::Issue;

namespace {

// A fixed screen size, so the window's scaling is the same on any machine that runs the tests.
const labo::scaling::Screen TestScreen = labo::scaling::Screen::fromPixels(1280, 1024);

// A shell header and the owner's execute bit, with no permission for group or others.
void executable(const QString &path) {
    writeBytes(path, "#!/bin/sh\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The main program started in the folders `d`, with its own services.
struct StartIn {
    // Members are initialised in declaration order, d, f, st, program, then win, so the services
    // and state exist before the Program is built, and win is bound to its window afterwards.
    explicit StartIn(TestDirs &d) : d(d), program(st, d.paths, f.services(), {.screen = TestScreen}) {}
    Issue run() { return program.start(); }
    // The first start in a program folder without settings: "Labo.mdb" of
    // the folder picked as the database, the doctor's role chosen.
    Issue firstRun() {
        // Queues the file dialog's answer: the Labo.mdb of the program folder.
        f.prompts.pick(d.program(Base));
        // The role chooser is modal: answer it as a user would once it shows.
        whenModal([this](QWidget *m) {
            auto *selection = qobject_cast<labo::FrmSecMed *>(m);
            // An ASSERT inside the lambda returns from the lambda only: the failure is recorded
            // and start() goes on.
            ASSERT_NE(selection, nullptr);
            selection->OptM->setChecked(true);
            f.prompts.yes();
            selection->Command1_Click();
        });
        return run();
    }
    TestDirs &d;
    platform::FakeServices f;
    labo::ModuleState st;
    labo::Program program;
    labo::FrmLabo &win = program.window();
};

// A program folder and a database folder as a doctor's workstation leaves
// them after its first start, with two doctors and two laboratories.
struct StartupTest : ::testing::Test {
    TestDirs dirs;
    platform::FakeServices fake;
    labo::ModuleState state;
    std::unique_ptr<labo::Program> program;
    labo::FrmLabo *w = nullptr; // the program's

    QString base() const { return dirs.database(Base); }

    void SetUp() override { SetUpIn(dirs); }

    // Static so that tests needing several folders lay each one out the same way. The laboratories
    // are stored in different cases, ZENITH and biolab, and the doctors file holds Martin and
    // dupont, to check the sorting and casing the window shows.
    static void SetUpIn(TestDirs &dirs) {
        const QString base = dirs.database(Base);
        ASSERT_TRUE(common::db::createEmptyDatabase(base));
        auto db = common::db::Database::open(base).db;
        for (const char *laboratory : {"ZENITH", "biolab"})
            db.insert(common::db::Table::Labo, {{"Labo", QString::fromLatin1(laboratory)}});
        db.close();
        common::writeCheminBaseCfg(dirs.program(CheminBase), base);
        common::writeLines(dirs.database(Medecin), {QStringLiteral("Martin"), QStringLiteral("dupont")});
        common::VsIni vs;
        // A default-constructed VsIni: no start-up doctor, which leaves the doctor list with no
        // selection.
        common::writeVsIni(dirs.program(Vs), vs);
    }

    // The second field of Paths is left empty, so the database folder has to come from
    // CheminBase.cfg; LaterStartAsksNothingAndFillsTheWindow checks it lands on
    // dirs.paths.databaseDir.
    Issue start(labo::startup::EarlyRead *early = nullptr) {
        // The previous Program is destroyed before the next is made, so its single-instance lock
        // does not refuse the new start.
        program.reset();
        program = std::make_unique<labo::Program>(state,
                                                  common::Paths{dirs.paths.programDir, {}, dirs.paths.configHome},
                                                  fake.services(), labo::Program::Options{.earlyRead = early,
                                                                                          .screen = TestScreen});
        w = &program->window();
        return program->start();
    }
};

TEST_F(StartupTest, LaterStartAsksNothingAndFillsTheWindow) {
    // Two CRLF lines, giving the two entries of CboMed below.
    writeBytes(dirs.database(Medoc), "aspirine\r\nDoliprane\r\n");
    ASSERT_EQ(start(), Issue::Run);
    // The laboratory's pages are made when first reached, with what the
    // start set on them (here the medications).
    EXPECT_FALSE(w->pagesBuilt());
    EXPECT_TRUE(fake.prompts.shown.empty()) << fake.prompts.texts().join('|').toStdString();
    EXPECT_EQ(state.CheminBase, dirs.paths.databaseDir);
    EXPECT_EQ(w->paths.databaseDir, dirs.paths.databaseDir);
    EXPECT_TRUE(QDir(dirs.paths.databaseDir).exists(Photos));
    EXPECT_TRUE(QDir(dirs.paths.programDir).exists(Sauvegarde));
    // Twelve months, index 11 the last of them, taken from the fake clock, and four years in
    // CboAn.
    EXPECT_EQ(w->CboMois()->count(), 12);
    EXPECT_EQ(w->CboMois()->listIndex(), 11); // December, from the injected clock
    EXPECT_EQ(w->CboAn()->count(), 4);
    EXPECT_EQ(w->CboAn()->text(), QStringLiteral("2026"));
    EXPECT_EQ(w->CboMed()->count(), 2);
    EXPECT_EQ(w->LblListeMed()->text(), QStringLiteral("2 médicaments listés"));
    ASSERT_EQ(w->LstM->count(), 2);
    EXPECT_EQ(w->LstM->itemText(0), QStringLiteral("DUPONT"));
    EXPECT_EQ(w->LstM->listIndex(), -1);
    ASSERT_EQ(w->LstL->count(), 2);
    // biolab before ZENITH: the list is sorted without regard to case and shows each name as
    // stored.
    EXPECT_EQ(w->LstL->itemText(0), QStringLiteral("biolab"));
    EXPECT_EQ(w->LblLaboDepart->text(), QStringLiteral("2 laboratoire(s) enregistré(s)"));
    EXPECT_EQ(w->LblJour->text(), QStringLiteral("Rendez-vous du jour : 16/12/2026"));
    EXPECT_EQ(w->LblDate->text(), QStringLiteral("16/12/2026"));
    EXPECT_EQ(w->lblVersion->text(), QStringLiteral("Version 1.3.4"));
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("     Gestion de la visite médicale ...  [Version 1.3.4]       POSTE MEDECIN"));
    EXPECT_FALSE(w->menu().isVisible(labo::menupos::keySource));
    EXPECT_TRUE(w->menu().isVisible(labo::menupos::keyNIVORBase));
    EXPECT_TRUE(w->menu().isEnabled(labo::menupos::keyPurgerRV)); // enabled from its creation
    EXPECT_FALSE(w->menu().isEnabled(labo::menupos::keyGenerer));  // no "Doc_Alerte.ini"
    EXPECT_TRUE(w->Data1.isOpen());
    // 1 when no study is due; AlertDoctorAndDueStudy shows 0 when one ends soon.
    EXPECT_EQ(state.ModeEtudes, 1);
}

// The database read as the program starts is what the start shows, unless
// the file changed or was replaced meanwhile (another workstation, the
// update steps of the start): then the start reads it again.
TEST_F(StartupTest, TheEarlyReadIsTakenOnlyFromTheSameUnchangedFile) {
    const auto laboratories = [this] {
        QStringList out;
        for (int i = 0; i < w->LstL->count(); ++i)
            out << w->LstL->itemText(i);
        return out;
    };
    {
        // Built on the program folder before the start; the start takes its read, and a second
        // take of the same file returns nothing.
        labo::startup::EarlyRead early(dirs.paths.programDir);
        ASSERT_EQ(start(&early), Issue::Run);
        EXPECT_EQ(laboratories(), QStringList({"biolab", "ZENITH"}));
        EXPECT_FALSE(early.take(base())) << "given once";
        EXPECT_TRUE(w->Data1.isOpen());
    }
    {
        labo::startup::EarlyRead early(dirs.paths.programDir);
        // A read made for one file is not given for another path.
        EXPECT_FALSE(early.take(dirs.database(QStringLiteral("Autre.mdb"))));
    }
    {
        // An update interrupted: the start-up settles it before anything
        // opens the database.
        writeBytes(dirs.program(TmpBase), "x");
        labo::startup::EarlyRead early(dirs.paths.programDir);
        EXPECT_FALSE(early.take(base()));
        QFile::remove(dirs.program(TmpBase));
    }
    {
        labo::startup::EarlyRead early(dirs.paths.programDir);
        // finish() comes before the insert, so the change made afterwards has to be seen by a
        // second read in the start: Alpha appears.
        early.finish();
        auto db = common::db::Database::open(base()).db;
        ASSERT_TRUE(db.insert(common::db::Table::Labo, {{"Labo", QStringLiteral("Alpha")}}));
        db.close();
        ASSERT_EQ(start(&early), Issue::Run);
        EXPECT_EQ(laboratories(), QStringList({"Alpha", "biolab", "ZENITH"}));
    }
    {
        labo::startup::EarlyRead early(dirs.paths.programDir);
        early.finish();
        // The database is replaced by another file holding only Omega; the start shows that file's
        // single laboratory.
        const QString other = dirs.database(QStringLiteral("Autre.mdb"));
        ASSERT_TRUE(common::db::createEmptyDatabase(other));
        auto db = common::db::Database::open(other).db;
        ASSERT_TRUE(db.insert(common::db::Table::Labo, {{"Labo", QStringLiteral("Omega")}}));
        db.close();
        ASSERT_TRUE(QFile::remove(base()));
        ASSERT_TRUE(QFile::rename(other, base()));
        ASSERT_EQ(start(&early), Issue::Run);
        EXPECT_EQ(laboratories(), QStringList({"Omega"}));
    }
}

// The start-up doctor's lists are read early too, and the start shows them
// as it would have read them.
TEST_F(StartupTest, TheStartupDoctorsListsAreReadEarly) {
    const QDate today = fake.clock.today();
    {
        auto db = common::db::Database::open(base()).db;
        // Two visits for MARTIN: one today at ZENITH, one three days earlier at biolab.
        for (const auto &[day, laboratory] : {std::pair{today, "ZENITH"}, std::pair{today.addDays(-3), "biolab"}})
            ASSERT_TRUE(db.insert(common::db::Table::Visite,
                                  {{"Medecin", QStringLiteral("MARTIN")}, {"Labo", QString::fromLatin1(laboratory)},
                                   {"Jour", day.toString(u"dd")}, {"Mois", day.toString(u"MM")},
                                   {"An", day.toString(u"yyyy")}}));
        db.close();
    }
    common::VsIni vs;
    vs.MedecinLancement = 1; // DUPONT, MARTIN
    common::writeVsIni(dirs.program(Vs), vs);
    const auto lines = [](const platform::ListBox *l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->itemText(i);
        return out;
    };
    {
        // Given today's date, the early read fills the start-up doctor's lists: today's ZENITH
        // visit, and one row of history for the older one.
        labo::startup::EarlyRead early(dirs.paths.programDir, today);
        const auto read = early.take(base());
        ASSERT_TRUE(read && read->startupDoctor);
        EXPECT_EQ(read->startupDoctor->doctor, QStringLiteral("MARTIN"));
        EXPECT_EQ(read->startupDoctor->lists.today, QStringList{"ZENITH"});
        EXPECT_EQ(read->startupDoctor->lists.history->count(), 1);
    }
    // A start without early read gives the reference lists; the start with the early read must
    // show the same ones.
    ASSERT_EQ(start(), Issue::Run);
    const QStringList todayRead = lines(w->LstJour), historyRead = lines(w->LstH);
    EXPECT_EQ(historyRead.size(), 1);
    labo::startup::EarlyRead early(dirs.paths.programDir, today);
    ASSERT_EQ(start(&early), Issue::Run);
    EXPECT_EQ(w->LstM->text(), QStringLiteral("MARTIN"));
    EXPECT_EQ(lines(w->LstJour), todayRead);
    EXPECT_EQ(lines(w->LstH), historyRead);
}

// The start-up doctor's selection makes none of the laboratory's pages: what
// it shows there appears when they are made, the last selection's only.
TEST_F(StartupTest, TheStartupDoctorShowsOnThePagesWhenTheyAreMade) {
    common::VsIni vs;
    vs.MedecinLancement = 1; // DUPONT, MARTIN
    common::writeVsIni(dirs.program(Vs), vs);
    ASSERT_EQ(start(), Issue::Run);
    ASSERT_EQ(w->LstM->text(), QStringLiteral("MARTIN"));
    EXPECT_FALSE(w->pagesBuilt());
    // Changing the selection to DUPONT still makes no page.
    w->LstM->setListIndex(0);
    ASSERT_EQ(w->LstM->text(), QStringLiteral("DUPONT"));
    EXPECT_FALSE(w->pagesBuilt());

    // The controls read from here are on the pages; the values expected are those of the last
    // selection, DUPONT, not the start-up doctor's.
    EXPECT_EQ(w->LblMedRV()->text(), QStringLiteral("DUPONT"));
    EXPECT_EQ(w->ChkAbs()->text(), labo::passage::missedCaption());
    EXPECT_EQ(w->LstRV()->count(), 0);
    EXPECT_FALSE(w->CmdHelp()->isHidden());
    EXPECT_FALSE(w->CboMed()->isHidden());
    // Made, the pages follow at once.
    w->LstM->setListIndex(1);
    EXPECT_EQ(w->LblMedRV()->text(), QStringLiteral("MARTIN"));
    EXPECT_TRUE(fake.prompts.shown.empty()) << fake.prompts.texts().join('|').toStdString();
}

TEST_F(StartupTest, EmptyLaboTableKeepsTheDesignLabel) {
    auto db = common::db::Database::open(base()).db;
    // Every Labo row removed before the start.
    db.remove(common::db::RecordSource(common::db::Table::Labo));
    db.close();
    ASSERT_EQ(start(), Issue::Run);
    EXPECT_EQ(w->LblLaboDepart->text(), QStringLiteral("Aucun  laboratoire n'est enregistré"));
}

// Another instance holding the lock is said; a lock file that cannot be
// made is said as such, with the folder the program needs.
TEST_F(StartupTest, SecondInstanceIsRefused) {
    // A lock held under the same name in the same folder stands for a running instance.
    platform::InstanceLock running(dirs.paths.programDir, ProgLabo);
    ASSERT_TRUE(running.tryLock());
    EXPECT_EQ(start(), Issue::End);
    EXPECT_EQ(fake.prompts.texts(), QStringList{QStringLiteral("Le programme est déjà lancé !")});
    EXPECT_EQ(fake.prompts.shown[0].kind, platform::MsgKind::Information);

    running.release();
    program.reset();
    fake.prompts.clear();
    // The lock file is replaced by a link into a missing folder, so the lock cannot be made there.
    const QString lockFile = dirs.program(QStringLiteral(".Labo.lock"));
    ASSERT_TRUE(QFile::remove(lockFile));
    ASSERT_TRUE(QFile::link(dirs.program(QStringLiteral("absent/verrou")), lockFile));
    EXPECT_EQ(start(), Issue::End);
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.shown[0].kind, platform::MsgKind::Critical);
    EXPECT_TRUE(fake.prompts.shown[0].text.endsWith(
        QStringLiteral("Il a besoin de pouvoir écrire dans le dossier '%1'.").arg(dirs.paths.programDir)))
        << fake.prompts.shown[0].text.toStdString();
}

TEST_F(StartupTest, ShortDateStyles) {
    struct Case { const char *format; bool ok; };
    // Only dd/MM/yyyy and MM/dd/yyyy let the start run; shorter years, other separators and
    // year-first styles end it.
    const Case cases[] = {{"dd/MM/yyyy", true}, {"MM/dd/yyyy", true}, {"d/M/yy", false},
                          {"dd.MM.yyyy", false}, {"d MMM yyyy", false}, {"yyyy/MM/dd", false}};
    for (const Case &c : cases) {
        TestDirs dirs; // each start its own folder: the single-instance lock
        SetUpIn(dirs);
        platform::FakeServices f;
        f.dateStyle.format = QString::fromLatin1(c.format);
        // The same fixed day for each case, so only the date style varies.
        f.clock.day = QDate(2026, 12, 6);
        labo::ModuleState st;
        labo::Program program(st, dirs.paths, f.services(), {.screen = TestScreen});
        const Issue r = program.start();
        EXPECT_EQ(r == Issue::Run, c.ok) << c.format;
        if (!c.ok) {
            EXPECT_EQ(f.prompts.texts(),
                      (QStringList{QStringLiteral("La configuration de date de Windows est incompatible avec ce programme.\n\n"
                                                  "Le style de date courte doit être impérativement      jj/MM/aaaa"),
                                   QStringLiteral("A tout à l'heure ...")}))
                << c.format;
            // The fake launcher records one request for the regional settings.
            EXPECT_EQ(f.launcher.regionalSettings, 1);
        }
    }
}

TEST_F(StartupTest, FailuresEndTheStartUp) {
    using Message = std::function<QString(const TestDirs &)>;
    // setup changes the folders, message gives the single prompt expected, after holds extra
    // checks, and immutableBase makes the database unchangeable once setup has run.
    struct Case {
        const char *name;
        std::function<void(TestDirs &)> setup;
        Message message;
        std::function<void(const TestDirs &)> after = {};
        bool immutableBase = false;
    };
    const QString error = QStringLiteral("Erreur au lancement du programme");
    const Message fixed = [error](const TestDirs &) { return error; };
    // The Part's message, then what went wrong, naming the file, and what to do.
    const auto said = [error](std::function<QString(const TestDirs &)> what, const QString &toDo = {}) -> Message {
        return [=](const TestDirs &d) {
            return error + QStringLiteral("\n\n") + what(d) + (toDo.isEmpty() ? QString() : "\n\n" + toDo);
        };
    };
    // Fills %1 with the database path of the case's folders.
    const auto base = [](const char *text) {
        return [text](const TestDirs &d) { return QString::fromUtf8(text).arg(d.database(Base)); };
    };
    const QString repair = QStringLiteral("Pour remettre la base en ordre, lancez le programme « Utile » du dossier "
                                          "de Quorvel : c'est la commande « Réparer et compacter la base ».");
    const QString otherBase = QStringLiteral("Pour choisir une autre base, supprimez le fichier « CheminBase.cfg » du "
                                             "dossier de Quorvel : le prochain lancement la demandera.");
    const QString restore = QStringLiteral("Remettez à sa place la dernière sauvegarde de la base : le fichier « Copie "
                                           "de Labo.mdb » du dossier « Sauvegarde » de Quorvel, renommé « Labo.mdb ». ") +
                            otherBase;
    // A file whose rows the repair tool can read, whatever its header or tables.
    const QString repairOrRestore = repair + QStringLiteral("\nSi « Utile » ne peut pas la réparer, r") + restore.mid(1);
    const QString unreachable = QStringLiteral("Vérifiez que le dossier de la base est accessible (un disque ou un "
                                               "partage réseau non connecté, par exemple). ") +
                                otherBase;
    const QString permissions = QStringLiteral("Quorvel doit pouvoir modifier ce fichier : donnez à votre compte le "
                                               "droit d'écrire dans ce fichier et dans son dossier (leurs permissions), "
                                               "puis relancez le programme.");
    // A settings file far larger than any: refused unread, and named.
    const auto huge = [said](const char *name, QString (TestDirs::*folder)(const QString &) const, QString file) {
        // 3 << 20 is 3145728 bytes of '1'; the expected text is common::tooLargeMessage for that
        // path, or "?" if it gives none.
        return Case{name, [=](TestDirs &d) { writeBytes((d.*folder)(file), QByteArray(3 << 20, '1')); },
                    said([=](const TestDirs &d) { return common::tooLargeMessage((d.*folder)(file)).value_or("?"); })};
    };
    // A table the start-up reads whole, its pages zeroed: said, with the
    // repair tool to start by hand.
    const auto damaged = [=](const char *name, common::db::Table t, const common::db::Fields &row) {
        return Case{name,
                    [t, row](TestDirs &d) {
                        auto db = common::db::Database::open(d.database(Base)).db;
                        // A row is inserted so the table has leaf pages, which PageMap then finds
                        // and zeroPage blanks one by one.
                        ASSERT_TRUE(db.insert(t, row));
                        db.close();
                        common::writeDocAlerte(d.program(DocAlerte), d.paths.databaseDir, QStringLiteral("A"));
                        const PageMap map(d.database(Base));
                        for (quint32 leaf : map.table(t).leaves)
                            zeroPage(d.database(Base), map.pageSize, leaf);
                    },
                    said(base("La base de données '%1' est endommagée."), repair)};
    };
    // Reads the database's bytes, changes them, removes the file and writes the result as a new
    // file at the same path.
    const auto rewrite = [](std::function<void(QByteArray &)> change) {
        return [change](TestDirs &d) {
            QByteArray bytes = readBytes(d.database(Base));
            change(bytes);
            QFile::remove(d.database(Base));
            writeBytes(d.database(Base), bytes);
        };
    };
    // Appended to the database folder, so the configured path leads into folders that do not
    // exist.
    const QString absent = QStringLiteral("/absent/dossier/Labo.mdb");
    const Case cases[] = {
        damaged("damaged laboratories", common::db::Table::Labo, {{"Labo", "ALPHA"}}),
        damaged("damaged studies", common::db::Table::Etude, {{"Labo", "ALPHA"}, {"Medecin", "A"}}),
        {"truncated Labo.mdb", rewrite([](QByteArray &b) { b.truncate(3 * 4096); }),
         said(base("La base de données '%1' est endommagée."), repair)},
        {"damaged header", rewrite([](QByteArray &b) { b.replace(0, 16, QByteArray(16, '\0')); }),
         said(base("Le fichier '%1' n'est pas une base de données."), repairOrRestore)},
        {"foreign Labo.mdb", rewrite([](QByteArray &b) { b = "hello"; }),
         said(base("Le fichier '%1' n'est pas une base de données."), repairOrRestore)},
        {"empty Labo.mdb", rewrite([](QByteArray &b) { b.clear(); }),
         said(base("Le fichier '%1' n'est pas une base de données de Quorvel (table Labo absente)."), repairOrRestore)},
        {"missing table", [](TestDirs &d) { execRaw(d.database(Base), {"DROP TABLE \"Visite_Tmp\""}); },
         said(base("Le fichier '%1' n'est pas une base de données de Quorvel (table Visite_Tmp absente)."), repairOrRestore)},
        {"extra column", [](TestDirs &d) { execRaw(d.database(Base), {"ALTER TABLE \"Visite_Tmp\" ADD COLUMN x"}); },
         said(base("Le fichier '%1' n'est pas une base de données de Quorvel (colonnes de la table Visite_Tmp)."),
              repairOrRestore)},
        {"Labo.mdb a folder", [](TestDirs &d) { QFile::remove(d.database(Base)); QDir().mkpath(d.database(Base)); },
         said(base("'%1' est un dossier, et non un fichier de base de données."), restore)},
        {"read-only Labo.mdb", [](TestDirs &) {},
         said(base("La base de données '%1' ne peut pas être modifiée."), permissions), {}, true},
        {"missing Labo.mdb", [](TestDirs &d) { QFile::remove(d.database(Base)); },
         said(base("Le fichier '%1' est introuvable."), unreachable)},
        // A share not mounted: nothing is made along the path.
        {"database path leading nowhere",
         [absent](TestDirs &d) { common::writeCheminBaseCfg(d.program(CheminBase), d.paths.databaseDir + absent); },
         said([absent](const TestDirs &d) {
             return QStringLiteral("Le fichier '%1' est introuvable.").arg(d.paths.databaseDir + absent);
         }, unreachable),
         [](const TestDirs &d) { EXPECT_FALSE(QFileInfo::exists(d.database(QStringLiteral("absent")))); }},
        {"empty CheminBase.cfg", [](TestDirs &d) { writeBytes(d.program(CheminBase), ""); }, fixed},
        {"short path", [](TestDirs &d) { writeBytes(d.program(CheminBase), "/a.mdb\r\n"); }, fixed},
        {"unreadable Vs.ini", [](TestDirs &d) { writeBytes(d.program(Vs), "1,2,3\r\n"); }, fixed,
         [](const TestDirs &d) { EXPECT_TRUE(QFile::exists(d.program(Vs))); }},
        {"Vs.ini a folder", [](TestDirs &d) { QFile::remove(d.program(Vs)); QDir().mkpath(d.program(Vs)); },
         said([](const TestDirs &d) { return QStringLiteral("'%1' est un dossier, et non un fichier.").arg(d.program(Vs)); })},
        {"Doc_Alerte.ini with one line", [](TestDirs &d) { writeBytes(d.program(DocAlerte), "/x\r\n"); }, fixed},
        {"unreadable HeureRV.cfg", [](TestDirs &d) { writeBytes(d.program(HeureRV), "x\r\n"); },
         [](const TestDirs &) { return QStringLiteral("Un fichier doit être modifié !\nRelancez le programme !"); },
         [](const TestDirs &d) { EXPECT_FALSE(QFile::exists(d.program(HeureRV))); }},
        huge("huge CheminBase.cfg", &TestDirs::program, CheminBase),
        huge("huge Vs.ini", &TestDirs::program, Vs),
        huge("huge Doc_Alerte.ini", &TestDirs::program, DocAlerte),
        huge("huge Medecin.ini", &TestDirs::database, Medecin),
        huge("huge Medoc.txt", &TestDirs::database, Medoc),
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folders with a minimal layout: an empty database, CheminBase.cfg
        // pointing to it, a default Vs.ini and one doctor.
        TestDirs d;
        ASSERT_TRUE(common::db::createEmptyDatabase(d.database(Base)));
        common::writeCheminBaseCfg(d.program(CheminBase), d.database(Base));
        common::writeVsIni(d.program(Vs), common::VsIni{});
        common::writeLines(d.database(Medecin), {QStringLiteral("A")});
        c.setup(d);
        std::optional<ImmutableFile> readOnly;
        // Made unchangeable after setup, so setup can still write the database.
        if (c.immutableBase)
            readOnly.emplace(d.database(Base));
        platform::FakeServices f;
        labo::ModuleState st;
        labo::Program program(st, d.paths, f.services(), {.screen = TestScreen});
        labo::FrmLabo &win = program.window();
        EXPECT_EQ(program.start(), Issue::End);
        EXPECT_EQ(f.prompts.texts(), QStringList{c.message(d)});
        EXPECT_EQ(f.prompts.shown.back().kind, platform::MsgKind::Critical);
        if (c.after)
            c.after(d);
        // Whatever failed, the window's data control must not be left open.
        EXPECT_FALSE(win.base.isOpen());
    }
}

// A folder where the options file should be cannot be deleted as the file
// is: it is said as what it is and moved out of the way, whatever it holds,
// so that the next start runs.
TEST_F(StartupTest, AFolderInPlaceOfTheOptionsFileIsSaidOnce) {
    const QString f = dirs.program(HeureRV);
    const QString prefix = QStringLiteral("Un fichier doit être modifié !\n'%1' est un dossier, et non un fichier. ").arg(f);
    struct Case {
        const char *name;
        std::function<void()> make;
        QString done;
        QString movedTo; // where its content is now, or none
    };
    // In the second case the first other name, "(dossier)", is taken, so the folder becomes
    // "(dossier 2)" with its file inside.
    const Case cases[] = {
        {"empty", [] {}, QStringLiteral("Ce dossier était vide : il a été supprimé."), {}},
        {"holding a file, its first other name taken",
         [&] {
             writeBytes(f + QStringLiteral("/notes.txt"), "à garder");
             QDir().mkpath(f + QStringLiteral(" (dossier)"));
         },
         QStringLiteral("Il a été renommé '%1 (dossier 2)', avec tout ce qu'il contient.").arg(f),
         f + QStringLiteral(" (dossier 2)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(f));
        c.make();
        fake.prompts.clear();
        // The first start reports the folder and ends; the second must run with no prompt.
        EXPECT_EQ(start(), Issue::End);
        EXPECT_EQ(fake.prompts.texts(), QStringList{prefix + c.done + QStringLiteral("\nRelancez le programme !")});
        EXPECT_EQ(fake.prompts.shown.back().kind, platform::MsgKind::Critical);
        EXPECT_FALSE(QFileInfo::exists(f));
        if (!c.movedTo.isEmpty()) {
            EXPECT_EQ(readBytes(c.movedTo + QStringLiteral("/notes.txt")), "à garder");
        }

        fake.prompts.clear();
        EXPECT_EQ(start(), Issue::Run);
        EXPECT_TRUE(fake.prompts.shown.empty()) << fake.prompts.texts().join('|').toStdString();
        // The options take their defaults once the folder is gone: both values 1.
        EXPECT_EQ(state.InterfaceColoree, 1);
        EXPECT_EQ(state.EnregistreHeureRV, 1);
    }
}

TEST_F(StartupTest, MissingDoctorsFileAsksToRegisterAndRuns) {
    // Without the doctors file the start runs, asks for doctors, and disables the doctor-selection
    // and alert-generation menus.
    QFile::remove(dirs.database(Medecin));
    ASSERT_EQ(start(), Issue::Run);
    EXPECT_EQ(fake.prompts.texts(),
              QStringList{QStringLiteral("Commencez par inscrire le nom des médecins concernés par ce programme.\n"
                                         "Vous inscrirez ensuite les laboratoires au fur et à mesure.")});
    EXPECT_FALSE(w->menu().isEnabled(labo::menupos::keySelectMedecin));
    EXPECT_FALSE(w->menu().isEnabled(labo::menupos::keyGenerer));
}

TEST_F(StartupTest, StartUpDoctorIsAPositionInTheSortedList) {
    struct Case { int16_t position; QString selected; bool checked; };
    // Positions 0 and 1 select DUPONT and MARTIN in the sorted list; 2, past the two doctors, and
    // -1 select none and leave the menu unchecked.
    const Case cases[] = {{0, QStringLiteral("DUPONT"), true}, {1, QStringLiteral("MARTIN"), true},
                          {2, QString(), false}, {-1, QString(), false}};
    for (const Case &c : cases) {
        common::VsIni vs;
        vs.MedecinLancement = c.position;
        // SansConfirmation set, which the menu shows as keySupprimeMess checked in every case.
        vs.SansConfirmation = 1;
        common::writeVsIni(dirs.program(Vs), vs);
        labo::ModuleState st;
        platform::FakeServices f;
        labo::Program program(st, dirs.paths, f.services(), {.screen = TestScreen});
        labo::FrmLabo &win = program.window();
        ASSERT_EQ(program.start(), Issue::Run);
        EXPECT_EQ(win.LstM->text(), c.selected) << c.position;
        EXPECT_EQ(win.MedecinCourant, c.selected) << c.position;
        EXPECT_EQ(win.menu().isChecked(labo::menupos::keySelectMedecin), c.checked) << c.position;
        EXPECT_TRUE(win.menu().isChecked(labo::menupos::keySupprimeMess));
    }
}

TEST_F(StartupTest, SecretarysWorkstation) {
    common::VsIni vs;
    vs.Poste = 0;
    common::writeVsIni(dirs.program(Vs), vs);
    // With these options, state is expected to show EnregistreHeureRV 1 and InterfaceColoree 0.
    common::writeHeureRv(dirs.program(HeureRV), common::HeureRv{1, 0});
    ASSERT_EQ(start(), Issue::Run);
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("     Gestion de la visite médicale ...  [Version 1.3.4]       POSTE SECRETAIRE"));
    EXPECT_TRUE(w->menu().isVisible(labo::menupos::keySource));
    EXPECT_FALSE(w->menu().isVisible(labo::menupos::keyNIVORBase));
    EXPECT_FALSE(w->menu().isEnabled(labo::menupos::keyBudgets));
    EXPECT_FALSE(w->menu().isEnabled(labo::menupos::keyEtudes));
    EXPECT_FALSE(w->CmdEtude()->isEnabled());
    EXPECT_EQ(state.EnregistreHeureRV, 1);
    EXPECT_EQ(state.InterfaceColoree, 0);
    EXPECT_FALSE(w->menu().isChecked(labo::menupos::keyInterface));
    EXPECT_TRUE(w->menu().isChecked(labo::menupos::keyEnregistreHRV));
}

TEST_F(StartupTest, AlertDoctorAndDueStudy) {
    // The alert names DUPONT; the study for dupont and BIOLAB ends within fourteen days of the
    // fake clock's day.
    common::writeDocAlerte(dirs.program(DocAlerte), dirs.paths.databaseDir, QStringLiteral("DUPONT"));
    auto db = common::db::Database::open(base()).db;
    db.insert(common::db::Table::Etude, {{"Labo", QStringLiteral("BIOLAB")}, {"Medecin", QStringLiteral("dupont")},
                                         {"NomEtude", QStringLiteral("E1")}, {"DateFin", QStringLiteral("25/12/2026")}});
    db.insert(common::db::Table::Visite_Tmp, {{"Medecin", QStringLiteral("DUPONT")}, {"Labo", QStringLiteral("BIOLAB")}});
    db.close();
    ASSERT_EQ(start(), Issue::Run);
    EXPECT_EQ(state.MedecinAlerte, QStringLiteral("DUPONT"));
    EXPECT_EQ(state.ModeEtudes, 0); // ends within 14 days
    EXPECT_EQ(w->menu().caption(labo::menupos::keyMedecinAlerte),
              QStringLiteral("&Médecin concerné par l'alerte [actuellement DUPONT]"));
    EXPECT_TRUE(w->menu().isEnabled(labo::menupos::keyGenerer));
    EXPECT_TRUE(w->menu().isEnabled(labo::menupos::keyPurgerRV));

    int shown = 0;
    labo::Startup &d = program->startup();
    // Replaced by a counter that also sets ModeEtudes, to see when and how often the studies
    // window is asked for.
    d.showStudies = [&] { ++shown; state.ModeEtudes = 2; };
    // Two activations request nothing at once; the request runs from the event loop, and only
    // once.
    d.Form_Activate();
    d.Form_Activate();
    EXPECT_EQ(shown, 0); // once the activation is over
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 1); // once: closing the studies window leaves the alert mode
    EXPECT_EQ(w->Label5()->text(), QStringLiteral("Nombre de visites annuelles autorisées : "));
}

// The first start of a new installation, in its order: welcome, database
// path, doctors, role.
TEST_F(StartupTest, FirstStartAfterInstallation) {
    TestDirs d;
    // A new installation: the shipped copy and the update program, with no settings and no
    // Labo.mdb.
    ASSERT_TRUE(common::db::createEmptyDatabase(d.program(CopieBase)));
    executable(d.program(ProgNivor));
    StartIn first(d);
    platform::FakeServices &f = first.f;
    labo::ModuleState &st = first.st;
    ASSERT_EQ(first.firstRun(), Issue::Run);

    const QString path = QFileInfo(d.program(Base)).absoluteFilePath();
    // Welcome, database path request, file dialog title, path confirmation, doctors reminder, then
    // the role question, in that order.
    EXPECT_EQ(f.prompts.texts(),
              (QStringList{QStringLiteral("Merci d'avoir choisi\nQuorvel [version 1.3.3] !"),
                           QStringLiteral("Indiquer le chemin de votre base de données.\n\n"
                                          "Pour cela, sélectionnez le fichier 'Labo.mdb', qui se situe :\n\n"
                                          "- dans le répertoire de votre programme, si vous utilisez Quorvel de façon autonome,\n"
                                          "- sur le serveur principal, en cas d'utilisation en réseau."),
                           QStringLiteral("Sélection du fichier Labo.mdb"),
                           QStringLiteral("Chemin de la base de données 'Labo.mdb' : \n\n") + path,
                           QStringLiteral("Commencez par inscrire le nom des médecins concernés par ce programme.\n"
                                          "Vous inscrirez ensuite les laboratoires au fur et à mesure."),
                           QStringLiteral("Utilisateur : médecin")}));
    EXPECT_EQ(f.prompts.shown[0].style.background, QColor(0, 0, 192));
    EXPECT_EQ(f.prompts.shown[2].filter, QStringLiteral("*.mdb (*.mdb)"));
    // Labo.mdb now exists, the shipped copy and the update program no longer do in the program
    // folder, and the update program is kept under Sauvegarde.
    EXPECT_TRUE(QFile::exists(d.program(Base)));
    EXPECT_FALSE(QFile::exists(d.program(CopieBase)));
    EXPECT_FALSE(QFile::exists(d.program(ProgNivor)));
    EXPECT_TRUE(QFile::exists(d.program(Sauvegarde + QStringLiteral("/Nivor"))));
    EXPECT_EQ(common::readCheminBaseCfg(d.program(CheminBase)), path);
    // The same Vs.ini bytes the role chooser writes for the doctor's role.
    EXPECT_EQ(readBytes(d.program(Vs)), QByteArray("-1,255,150,150,255,255,255,255,255,255,255,255,255,0,0,0,0,1,0\r\n"));
    EXPECT_EQ(st.Poste, 1);
}

TEST_F(StartupTest, WrongPickIsRefusedWithoutWritingThePath) {
    QFile::remove(dirs.program(CheminBase));
    writeBytes(dirs.program(QStringLiteral("Autre.mdb")), "x");
    writeBytes(dirs.program(Base), "not a database");
    // A cancelled dialog, a file with another name, and a Labo.mdb that is not a database all end
    // the start without writing CheminBase.cfg.
    for (const QString &pick : {QString(), dirs.program(QStringLiteral("Autre.mdb")), dirs.program(Base)}) {
        platform::FakeServices f;
        if (pick.isEmpty())
            f.prompts.cancelPick();
        else
            f.prompts.pick(pick);
        labo::ModuleState st;
        labo::Program program(st, dirs.paths, f.services(), {.screen = TestScreen});
        EXPECT_EQ(program.start(), Issue::End);
        EXPECT_EQ(f.prompts.texts().last(), QStringLiteral("Chemin invalide ; fin de programme !"));
        EXPECT_FALSE(QFile::exists(dirs.program(CheminBase)));
    }
}

TEST_F(StartupTest, RoleRefusedEndsTheProgram) {
    QFile::remove(dirs.program(Vs));
    whenModal([](QWidget *m) {
        auto *selection = qobject_cast<labo::FrmSecMed *>(m);
        ASSERT_NE(selection, nullptr);
        // The role is refused, so the start ends and Vs.ini is not written.
        selection->Command2_Click();
    });
    EXPECT_EQ(start(), Issue::End);
    EXPECT_EQ(fake.prompts.texts().last(), QStringLiteral("Ce choix est indispensable pour le lancement du programme !"));
    EXPECT_FALSE(QFile::exists(dirs.program(Vs)));
}

TEST_F(StartupTest, HandOverStatesAtStartUp) {
    // Copy received, update program parked: a normal start, no file moves.
    ASSERT_TRUE(common::db::createEmptyDatabase(dirs.program(Base)));
    ASSERT_TRUE(common::db::createEmptyDatabase(dirs.program(CopieBase)));
    QDir(dirs.paths.programDir).mkpath(Sauvegarde);
    executable(dirs.program(Sauvegarde + QStringLiteral("/Nivor")));
    EXPECT_EQ(labo::handover::folderState(dirs.paths), labo::handover::FolderState::Normal);
    ASSERT_EQ(start(), Issue::Run);
    EXPECT_TRUE(QFile::exists(dirs.program(CopieBase)));
    EXPECT_TRUE(fake.launcher.started.isEmpty());

    // The update program in both places: the parked copy is replaced.
    program.reset();
    // With the copy gone and a new update program in the program folder, the start moves it over
    // the parked one.
    QFile::remove(dirs.program(CopieBase));
    writeBytes(dirs.program(ProgNivor), "new");
    ASSERT_EQ(start(), Issue::Run);
    EXPECT_FALSE(QFile::exists(dirs.program(ProgNivor)));
    EXPECT_EQ(readBytes(dirs.program(Sauvegarde + QStringLiteral("/Nivor"))), QByteArray("new"));
}

TEST_F(StartupTest, PendingUpdateStartsTheUpdateProgram) {
    ASSERT_TRUE(common::db::createEmptyDatabase(dirs.program(Base)));
    ASSERT_TRUE(common::db::createEmptyDatabase(dirs.program(CopieBase)));
    executable(dirs.program(ProgNivor));
    // Marked as pending, the update makes the start return HandedOver after launching the update
    // program and setting SortieDirecte.
    ASSERT_TRUE(common::update::markUpdate(common::update::Folder(dirs.paths.programDir))); // as the update command leaves it
    EXPECT_EQ(start(), Issue::HandedOver);
    EXPECT_EQ(fake.prompts.texts(),
              QStringList{QStringLiteral("Quorvel [version 1.3.4]\n"
                                         "Le programme va faire la mise à jour de votre base de données.")});
    EXPECT_EQ(fake.launcher.started, QStringList{dirs.program(ProgNivor)});
    EXPECT_EQ(w->SortieDirecte, 1);
    EXPECT_FALSE(program->lock().held()); // the program started at the end of the update is not refused

    // While the update program runs, a start starts no second one.
    program.reset();
    fake.prompts.clear();
    fake.launcher.started.clear();
    // The update program's lock held: the start ends with one message and launches nothing.
    platform::InstanceLock nivor(dirs.paths.programDir, ProgNivor);
    ASSERT_TRUE(nivor.tryLock());
    EXPECT_EQ(start(), Issue::End);
    EXPECT_TRUE(fake.launcher.started.isEmpty());
    EXPECT_EQ(fake.prompts.shown.size(), 1u);
}

// What the open found in the file is said once, after the data controls
// open, and the program goes on with the file.
TEST_F(StartupTest, TheOpensReportIsShownOnceAndTheStartGoesOn) {
    // ZENITH inserted a second time, so the table holds a name twice; the start reports duplicates
    // once, as an Exclamation, and counts three laboratories.
    removeKeys(base(), {"INSERT INTO Labo (Labo) VALUES ('ZENITH')"}); // made before the keys, a name twice
    ASSERT_EQ(start(), Issue::Run);
    const QStringList texts = fake.prompts.texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("contient des lignes en double"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("« Réparer et compacter la base » dans le menu Maintenance de "
                                                 "Quorvel.")));
    EXPECT_EQ(fake.prompts.shown[0].kind, platform::MsgKind::Exclamation);
    EXPECT_EQ(w->LblLaboDepart->text(), QStringLiteral("3 laboratoire(s) enregistré(s)"));
    EXPECT_EQ(rawValue(base(), "SELECT count(*) FROM Labo").toInt(), 3); // nothing removed
}

// A reinstall, a restore or a move to a new computer: the user's own
// "Labo.mdb" copied into a newly installed program folder before its first
// start, beside the shipped empty copy and the update program, with no
// doctors file yet. It is the user's database, not an update to merge.
TEST_F(StartupTest, RestoredDatabaseBesideTheShippedCopyIsNeverMerged) {
    TestDirs d;
    // The user's database, with two laboratories, two rights rows and one visit, copied beside the
    // shipped empty copy.
    ASSERT_TRUE(common::db::createEmptyDatabase(d.program(CopieBase))); // as scripts/install.sh lays it
    executable(d.program(ProgNivor));
    ASSERT_TRUE(common::db::createEmptyDatabase(d.program(Base)));
    execRaw(d.program(Base), {"INSERT INTO Labo (Labo) VALUES ('ALPHA'), ('BETA')",
                              "INSERT INTO Passage VALUES ('ALPHA', 'DUPONT', '4', 0, '', 1), "
                              "('BETA', 'DUPONT', '0', 1, '02/03/2025', 0)",
                              "INSERT INTO Visite (Medecin, Labo, Jour, Mois, An) VALUES "
                              "('DUPONT', 'ALPHA', '05', '03', '2025')"});
    const QByteArray shipped = readBytes(d.program(CopieBase));
    StartIn first(d);
    ASSERT_EQ(first.firstRun(), Issue::Run);

    EXPECT_TRUE(first.f.launcher.started.isEmpty());
    EXPECT_FALSE(first.f.prompts.texts().join('|').contains(QStringLiteral("mise à jour")));
    EXPECT_EQ(first.win.LblLaboDepart->text(), QStringLiteral("2 laboratoire(s) enregistré(s)"));
    EXPECT_EQ(rawValue(d.program(Base), "SELECT count(*) FROM Passage").toInt(), 2);
    EXPECT_EQ(rawValue(d.program(Base), "SELECT DateAbs FROM Passage WHERE Labo = 'BETA'").toString(),
              QStringLiteral("02/03/2025"));
    EXPECT_EQ(rawValue(d.program(Base), "SELECT count(*) FROM Visite").toInt(), 1);
    // The shipped copy is left byte for byte, no Ancien1Base is made, and the rights rows keep
    // their values.
    EXPECT_EQ(readBytes(d.program(CopieBase)), shipped);
    EXPECT_FALSE(QFile::exists(d.program(Ancien1Base)));
    EXPECT_FALSE(QFile::exists(d.program(ProgNivor)));
    EXPECT_TRUE(QFile::exists(d.program(Sauvegarde + QStringLiteral("/Nivor"))));
}

// An update pending whose files are not database files: said as what they
// are, and neither started nor opened (a named pipe is never read).
TEST_F(StartupTest, PendingUpdateOnAFolderOrAPipeIsReportedAsSuch) {
    struct Case {
        const char *name;
        QString file;
        bool pipe;
        QString says;
    };
    const Case cases[] = {
        {"Labo.mdb a folder", Base, false, QStringLiteral("est un dossier, et non un fichier de base de données.")},
        {"Labo.mdb a named pipe", Base, true,
         QStringLiteral("est un tube nommé (FIFO), et non un fichier de base de données.")},
        {"Copie de Labo.mdb a folder", CopieBase, false,
         QStringLiteral("est un dossier, et non un fichier de base de données.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDirs d;
        SetUpIn(d);
        // The file not under test in each case is made a proper empty database.
        for (const QString &name : {Base, CopieBase})
            if (name != c.file) {
                ASSERT_TRUE(common::db::createEmptyDatabase(d.program(name)));
            }
        if (c.pipe)
            ASSERT_EQ(::mkfifo(QFile::encodeName(d.program(c.file)).constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkpath(d.program(c.file) + QStringLiteral("/dossier")));
        executable(d.program(ProgNivor));
        const common::update::Folder folder(d.paths.programDir);
        ASSERT_TRUE(common::update::markUpdate(folder));
        // What the update works on; the start-up's own folder and locks aside.
        const auto entries = [&] {
            QStringList e = QDir(d.paths.programDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                                QDir::NoDotAndDotDot);
            e.removeIf([](const QString &n) { return n.endsWith(QStringLiteral(".lock")) || n == Sauvegarde; });
            return e.join(QLatin1Char('|')).toStdString();
        };
        const std::string before = entries();
        StartIn start(d);
        const platform::FakeServices &f = start.f;
        EXPECT_EQ(start.run(), Issue::End);
        ASSERT_EQ(f.prompts.shown.size(), 1u);
        const QString &text = f.prompts.shown[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("La mise à jour de la base de données ne peut pas se faire :\n'") +
                                    d.program(c.file) + QStringLiteral("' ") + c.says))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("introuvable")));
        EXPECT_EQ(f.prompts.shown[0].kind, platform::MsgKind::Critical);
        EXPECT_TRUE(f.launcher.started.isEmpty());
        // Nothing in the folder was moved or made, and the update is still marked.
        EXPECT_EQ(entries(), before);
        EXPECT_TRUE(common::update::updateMarked(folder));
    }
}

} // namespace

namespace {

// While the pending update's balloon waits for the user, another instance
// may start the update, or see it through to its end: the start-up decides
// again once the balloon is closed.
TEST_F(StartupTest, PendingUpdateIsReadAgainAfterTheBalloon) {
    struct Case {
        const char *name;
        bool updateRunning, updateOver, otherLaboRunning;
        QString said; // after the balloon; empty: the start-up goes on
    };
    const Case cases[] = {
        {"update started meanwhile", true, false, false,
         QStringLiteral("La mise à jour de la base de données est en cours.\nQuorvel redémarrera à la fin de celle-ci.")},
        {"update over, its Labo running", false, true, true, QStringLiteral("Le programme est déjà lancé !")},
        {"update over, its Labo closed", false, true, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDirs d;
        SetUpIn(d);
        ASSERT_TRUE(common::db::createEmptyDatabase(d.program(Base)));
        ASSERT_TRUE(common::db::createEmptyDatabase(d.program(CopieBase)));
        executable(d.program(ProgNivor));
        ASSERT_TRUE(common::update::markUpdate(common::update::Folder(d.paths.programDir))); // as the update command leaves it
        platform::InstanceLock nivor(d.paths.programDir, ProgNivor);
        platform::InstanceLock otherLabo(d.paths.programDir, ProgLabo);
        platform::FakeServices f;
        // Runs while each prompt is shown; acting only on the balloon, it takes the locks and
        // moves the files as another instance would while the user reads it.
        f.prompts.whileShown = [&](const platform::FakePrompts::Shown &s) {
            if (s.what != platform::FakePrompts::What::Balloon)
                return;
            if (c.updateRunning) {
                ASSERT_TRUE(nivor.tryLock());
            }
            if (c.updateOver) {
                ASSERT_TRUE(QFile::remove(d.program(CopieBase)));
                QDir(d.paths.programDir).mkpath(Sauvegarde);
                ASSERT_TRUE(QFile::rename(d.program(ProgNivor), d.program(Sauvegarde + QStringLiteral("/Nivor"))));
            }
            if (c.otherLaboRunning) {
                ASSERT_TRUE(otherLabo.tryLock());
            }
        };
        labo::ModuleState st;
        // The database folder left empty, so it comes from CheminBase.cfg.
        labo::Program program(st, common::Paths{d.paths.programDir, {}, d.paths.configHome}, f.services(),
                              {.screen = TestScreen});
        const Issue issue = program.start();
        EXPECT_TRUE(f.launcher.started.isEmpty());
        ASSERT_GE(f.prompts.shown.size(), 1u);
        EXPECT_EQ(f.prompts.shown[0].what, platform::FakePrompts::What::Balloon);
        if (c.said.isEmpty()) {
            EXPECT_EQ(issue, Issue::Run);
            EXPECT_EQ(f.prompts.shown.size(), 1u) << f.prompts.texts().join('|').toStdString();
        } else {
            EXPECT_EQ(issue, Issue::End);
            // The balloon comes first; the text after it is the decision made once the balloon
            // closed.
            EXPECT_EQ(f.prompts.texts().mid(1), QStringList{c.said});
        }
    }
}

} // namespace

namespace {

// The activation steps run when the window first becomes active and when
// another form of the program gives the activation back. A prompt closing,
// or the user coming back from another application, finds the focus where
// the handler that showed it put it (the booking's "&Enregistrer" after a
// day's message: Enter then books).
TEST_F(StartupTest, ActivationStepsAfterTheProgramsFormsNotAfterPrompts) {
    ASSERT_EQ(start(), Issue::Run);
    program->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::setActiveWindow(w);
    // The first activation puts the focus on CmdFoc.
    EXPECT_TRUE(w->CmdFoc->hasFocus()) << "the first activation";

    // Real dialogs here, parented to the window, so activation moves as it would for a user.
    platform::QtPrompts real(QStringLiteral("Gestion de la visite médicale"), w);
    platform::Prompts &prompts = real;
    // The window shown is made active, then closed, as a user would.
    const auto closeWhenShown = [] {
        whenModal([](QWidget *m) {
            QApplication::setActiveWindow(m);
            static_cast<QDialog *>(m)->done(QDialog::Rejected);
        });
    };
    struct Case {
        const char *name;
        std::function<void()> show;
        bool focusKept;
    };
    const Case cases[] = {
        {"another application", [] { QApplication::setActiveWindow(nullptr); }, true},
        {"message box", [&] {
             closeWhenShown();
             prompts.message(QStringLiteral("Pas de visiteur médical attendu le 05/03/2024"),
                             platform::MsgKind::Information);
         }, true},
        {"input box", [&] {
             closeWhenShown();
             prompts.input(QStringLiteral("Nombre de visites"), {}, {});
         }, true},
        {"balloon", [&] {
             closeWhenShown();
             prompts.balloon(w->CmdFoc, QStringLiteral("Bulle"), platform::BalloonMode::Message, {});
         }, true},
        {"modal form", [&] {
             QDialog form(w);
             closeWhenShown();
             form.exec();
         }, false},
    };
    // Text5 and its frame are shown and enabled, so Text5 can take the focus the handler gives.
    w->Text5()->setEnabled(true);
    w->Text5()->show();
    w->frame[0]->show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w->Text5()->setFocus(); // what the handler gives
        ASSERT_TRUE(w->Text5()->hasFocus());
        c.show();
        QApplication::setActiveWindow(w); // given back
        QCoreApplication::processEvents();
        // Only the modal form gives activation back through the program's steps, which move the
        // focus to CmdFoc; the others keep it on Text5.
        EXPECT_EQ(QApplication::focusWidget(),
                  c.focusKept ? static_cast<QWidget *>(w->Text5()) : static_cast<QWidget *>(w->CmdFoc));
    }
}

} // namespace
