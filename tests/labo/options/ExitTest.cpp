// The exit of the main program: when it asks, what it stores, the backup in
// "Sauvegarde", and the database path change.
#include "tests/labo/support/PracticeFixture.h"
#include "labo/options/ExitController.h"
#include "common/db/DatabaseFiles.h"
#include "labo/core/handover/Backup.h"
#include "labo/shell/MenuController.h"
#include "labo/studies/StudiesController.h"
#include "platform/widgets/Controls.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ReadOnlyFolder.h"

#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <csignal>
#include <sqlite3.h>

using namespace labo;
using namespace common::files;

namespace {
// As the program routes it, in the program's event loop: the exit, then the
// loop ends.
void endSessionAsTheProgramDoes(labo::Program &program, QWidget &w) {
    // The session end is routed before the signal is raised; without that, SIGTERM's default
    // action would end the test process itself.
    program.routeSessionEnd();
    // A zero timer runs only once exec is running, so the signal is handled inside the event loop,
    // as in the program.
    QTimer::singleShot(0, &w, [] { std::raise(SIGTERM); });
    // If the exit never ends the loop, this timer ends it with code 1 after ten seconds, so the
    // check below fails instead of hanging.
    QTimer stuck;
    stuck.callOnTimeout([] { QCoreApplication::exit(1); });
    stuck.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
}
} // namespace
using common::db::Table;
using Reason = FrmLabo::CloseReason;

namespace {

// A column of the first row of `rows` in the database file, read afresh.
QString stored(const QString &file, const common::db::RecordSource &rows, const char *column) {
    // A connection of its own, closed before returning, so the value comes from the file and not
    // from the window's connection.
    auto db = common::db::Database::open(file, {true, true}).db;
    const auto r = db.select(rows);
    db.close();
    return r && !r->empty() ? r->text(0, rows.def().position(column)) : QStringLiteral("<none>");
}

// QuitYes and QuitNo use the exit button with the given answer. CloseBox closes the window the way
// the close box does, and Signal ends the session through the event loop.
enum class How { QuitYes, QuitNo, CloseBox, Signal };

// The fields up to "What follows" set the case up; the rest are the expected outcomes.
struct Case {
    const char *name;
    How how;
    bool laboratories = true;  // the laboratories list holds some
    bool medications = true;   // "Medoc.txt" in the database folder
    bool readOnlyBackup = false;
    bool aboutBox = false;     // the about box open
    // What follows.
    bool asked = false;
    bool closed = true;
    bool backedUp = true;
    bool warned = false; // a message says the backup failed
};

// Prints each parameter by its name, so failure output names the case.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

// Expected prompts are asked plus warned. For example, a read-only Sauvegarde after Quit gives the
// question and the warning, 2 prompts. At the session end the same folder gives 0 prompts and no
// backup.
const Case Cases[] = {
    {.name = "QuitAnsweredNo", .how = How::QuitNo, .asked = true, .closed = false, .backedUp = false},
    {.name = "QuitAnsweredYes", .how = How::QuitYes, .asked = true},
    {.name = "CloseBoxAsksNothing", .how = How::CloseBox},
    {.name = "SessionEndClosesTheAboutBoxToo", .how = How::Signal, .aboutBox = true},
    {.name = "NoLaboratoryNoBackup", .how = How::QuitYes, .laboratories = false, .asked = true, .backedUp = false},
    {.name = "NoMedocTxtRemovesItsFormerCopy", .how = How::QuitYes, .medications = false, .asked = true},
    {.name = "ReadOnlySauvegardeIsReportedAndClosesAllTheSame", .how = How::QuitYes, .readOnlyBackup = true,
     .asked = true, .backedUp = false, .warned = true},
    {.name = "ReadOnlySauvegardeAtSessionEndAsksNothing", .how = How::Signal, .readOnlyBackup = true,
     .backedUp = false},
};

struct Exit : Practice, ::testing::WithParamInterface<Case> {
    QString kept(const QString &name) const { return QDir(dirs.program(Sauvegarde)).filePath(name); }

    void SetUp() override {
        Practice::SetUp();
        // The backup of a former exit: a database without laboratories.
        ASSERT_TRUE(QDir().mkpath(dirs.program(Sauvegarde)));
        // The former backup is an empty database and "ANCIEN" text files, so a new copy is seen as
        // 3 laboratories and as the current file bytes.
        ASSERT_TRUE(common::db::createEmptyDatabase(kept(CopieBase)));
        writeBytes(kept(Medoc), "ANCIEN\r\n");
        writeBytes(kept(Medecin), "ANCIEN\r\n");
        common::writeLines(dirs.database(Medoc), {QStringLiteral("DOLIPRANE")});
        // The study flag is set on the pair so that clearing it at the exit can be seen as a
        // stored "0".
        change(passageRow("ALPHA", "MARTIN"), {{"Etude_encours", true}});
        // The study flag check, as it will clear a pair without studies.
        w->procedures.Existe_Etude.on([this] {
            calls << "Existe_Etude";
            w->ChkEtude()->setChecked(false);
        });
    }

    // Counts laboratories through a connection of its own; -1 means the count failed.
    static qint64 laboratoriesIn(const QString &file) {
        auto db = common::db::Database::open(file, {true, true}).db;
        const qint64 n = db.count(common::db::RecordSource(Table::Labo)).value_or(-1);
        db.close();
        return n;
    }
};

TEST_P(Exit, Cases) {
    const Case &c = GetParam();
    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    ASSERT_TRUE(w->ChkEtude()->isChecked());
    // Typing adds " tape" to the representative's name, and tape holds the whole text expected to
    // be stored.
    QTest::keyClicks(w->Text1(), QStringLiteral(" tape"));
    const QString tape = w->Text1()->text();
    // An empty laboratories list is the case in which the exit makes no backup.
    if (!c.laboratories)
        w->LstL->clearItems();
    if (!c.medications)
        QFile::remove(dirs.database(Medoc));
    // ReadOnlyFolder keeps Sauvegarde read-only from emplace until reset.
    std::optional<ReadOnlyFolder> readOnly;
    if (c.readOnlyBackup)
        readOnly.emplace(dirs.program(Sauvegarde));
    if (c.aboutBox)
        bar().click(bar().position("keyAP"));
    fake.prompts.clear();

    switch (c.how) {
    // The answer is queued before the click, since the question is shown during the click.
    case How::QuitYes: fake.prompts.yes(); bar().click(bar().position("keyExit")); break;
    case How::QuitNo: fake.prompts.no(); bar().click(bar().position("keyExit")); break;
    case How::CloseBox:
        // What the window's close event hands over for the close box.
        ASSERT_TRUE(controllers->exit().Form_QueryUnload(Reason::CloseBox));
        w->close();
        break;
    case How::Signal: {
        endSessionAsTheProgramDoes(*program, *w);
        break;
    }
    }
    // The folder is made writable again before the checks read and list it.
    readOnly.reset();

    EXPECT_EQ(fake.prompts.saw("Quitter Quorvel ?"), c.asked);
    const bool warned = std::any_of(fake.prompts.shown.begin(), fake.prompts.shown.end(), [](const auto &s) {
        return s.text.startsWith("La sauvegarde dans le dossier 'Sauvegarde' n'a pas pu être faite :\n");
    });
    EXPECT_EQ(warned, c.warned);
    // Nothing beyond the quit question and the backup warning may be shown, e.g. 0 at the session
    // end.
    EXPECT_EQ(fake.prompts.shown.size(), size_t(c.asked) + size_t(c.warned));
    EXPECT_EQ(w->isVisible(), !c.closed);
    if (c.aboutBox) {
        EXPECT_FALSE(controllers->menu().aboutBox() && controllers->menu().aboutBox()->isVisible());
    }

    // When the quit is refused, the connection stays open and no study check ran. Leaving ALPHA
    // then stores the text, and the backup is still the former, empty one.
    if (!c.closed) {
        // Nothing happened: the card and the connections go on.
        EXPECT_TRUE(w->base.isOpen());
        EXPECT_TRUE(calls.filter("Existe_Etude").isEmpty());
        pickLaboratory("BIOLAB");
        EXPECT_EQ(w->Data1.text("Labo"), "BIOLAB");
        EXPECT_EQ(valueOf(table(Table::Labo).where("Labo", "ALPHA"), "Nom"), tape);
        EXPECT_EQ(laboratoriesIn(kept(CopieBase)), 0);
        return;
    }
    // The card's text and the flag were written before the connections closed.
    EXPECT_FALSE(w->base.isOpen());
    EXPECT_EQ(stored(databaseDir(), table(Table::Labo).where("Labo", "ALPHA"), "Nom"), tape);
    EXPECT_EQ(stored(databaseDir(), passageRow("ALPHA", "MARTIN"), "Etude_encours"), "0");
    // The backup is made after those writes, so it holds the typed name too.
    if (c.backedUp) {
        EXPECT_EQ(stored(kept(CopieBase), table(Table::Labo).where("Labo", "ALPHA"), "Nom"), tape);
    }

    // 3 laboratories in the new copy; 0 means the former, empty backup is still in place.
    EXPECT_EQ(laboratoriesIn(kept(CopieBase)), c.backedUp ? 3 : 0);
    // With no backup made, the text files keep "ANCIEN".
    if (!c.backedUp) {
        EXPECT_EQ(readBytes(kept(Medoc)), "ANCIEN\r\n");
        EXPECT_EQ(readBytes(kept(Medecin)), "ANCIEN\r\n");
        return;
    }
    // Without Medoc.txt in the database folder, its former copy is removed rather than left stale.
    EXPECT_EQ(QFile::exists(kept(Medoc)), c.medications);
    if (c.medications) {
        EXPECT_EQ(readBytes(kept(Medoc)), readBytes(dirs.database(Medoc)));
    }
    EXPECT_EQ(readBytes(kept(Medecin)), readBytes(dirs.database(Medecin)));
    // Nothing half written was left beside the copies.
    EXPECT_EQ(QDir(dirs.program(Sauvegarde)).entryList(QDir::Files | QDir::Hidden).size(),
              c.medications ? 3 : 2);
}

// Each instance is named after its case's name.
INSTANTIATE_TEST_SUITE_P(Table, Exit, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A former exit's backup in "Sauvegarde": the database as it stands now,
// and text files that say "ANCIEN".
struct FormerBackup : Practice {
    // Path of a file inside the Sauvegarde folder of the program directory.
    QString kept(const QString &name) const { return QDir(dirs.program(Sauvegarde)).filePath(name); }
    void SetUp() override {
        Practice::SetUp();
        ASSERT_TRUE(QDir().mkpath(dirs.program(Sauvegarde)));
        common::writeLines(dirs.database(Medoc), {QStringLiteral("DOLIPRANE")});
        writeBytes(kept(Medoc), "ANCIEN\r\n");
        writeBytes(kept(Medecin), "ANCIEN\r\n");
    }
    // The data is closed while copying, so the file is copied with no connection of the window on
    // it, then opened again for the test.
    void keepTheDatabase() {
        w->closeData();
        ASSERT_TRUE(common::db::copyDatabase(databaseDir(), kept(CopieBase)));
        ASSERT_TRUE(w->openData(databaseDir()));
    }
    QStringList keptFiles() const { return QDir(dirs.program(Sauvegarde)).entryList(QDir::Files | QDir::Hidden); }
};

// A backup that cannot be made is said in French, with every file it leaves
// uncopied; each keeps its former copy and the program closes.
enum class Refusal { ReadOnlyFolder, FullDisk, LockedDatabase };

struct RefusalCase {
    const char *name;
    Refusal refusal;
    const char *reason; // %1: "Sauvegarde", %2: "Labo.mdb"
};

void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.name; }

const RefusalCase RefusalCases[] = {
    {"ReadOnlySauvegarde", Refusal::ReadOnlyFolder, "Impossible de créer un fichier dans '%1' : accès refusé."},
    {"FullDisk", Refusal::FullDisk,
     "La copie de la base de données '%2' a échoué : le fichier dépasse la taille permise."},
    {"DatabaseLocked", Refusal::LockedDatabase, "La base de données '%2' est utilisée par un autre poste."},
};

struct BackupRefused : FormerBackup, ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BackupRefused, IsSaidInFrenchNamingEveryFileNotCopied) {
    const RefusalCase &c = GetParam();
    // The former backup equals the current database; its bytes are kept to show later that the
    // refusal did not touch it.
    keepTheDatabase();
    const QByteArray former = readBytes(kept(CopieBase));
    std::optional<ReadOnlyFolder> readOnly;
    std::optional<FullDisk> full;
    sqlite3 *holder = nullptr;
    switch (c.refusal) {
    case Refusal::ReadOnlyFolder: readOnly.emplace(dirs.program(Sauvegarde)); break;
    // The size passed to FullDisk is half of the database file's size, so a whole copy of it
    // cannot be written.
    case Refusal::FullDisk: full.emplace(rlim_t(QFileInfo(databaseDir()).size() / 2)); break;
    case Refusal::LockedDatabase: // another workstation in the middle of a write
        // A separate connection holding BEGIN EXCLUSIVE keeps the lock until it is closed, so the
        // exit's backup meets a locked database.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(databaseDir()).constData(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        break;
    }
    fake.prompts.clear();
    fake.prompts.yes();
    bar().click(bar().position("keyExit"));
    // Every restriction is lifted before the checks read the files; sqlite3_close on a null handle
    // is a no-op in the other cases.
    full.reset();
    readOnly.reset();
    sqlite3_close(holder);

    EXPECT_FALSE(w->isVisible());
    // The two prompts are the quit question and then the warning.
    ASSERT_EQ(fake.prompts.shown.size(), 2u);
    EXPECT_EQ(fake.prompts.shown[1].kind, platform::MsgKind::Exclamation);
    // %1 becomes the Sauvegarde path and %2 the database path, and the message ends by naming
    // every file left uncopied.
    EXPECT_EQ(fake.prompts.shown[1].text,
              QStringLiteral("La sauvegarde dans le dossier 'Sauvegarde' n'a pas pu être faite :\n") +
                  QString::fromUtf8(c.reason)
                      .replace(QStringLiteral("%1"), dirs.program(Sauvegarde))
                      .replace(QStringLiteral("%2"), databaseDir()) +
                  QStringLiteral("\nLes fichiers 'Labo.mdb', 'Medoc.txt' et 'Medecin.ini' n'ont pas été copiés : "
                                 "chacun garde sa sauvegarde précédente."));
    EXPECT_EQ(readBytes(kept(CopieBase)), former);
    EXPECT_EQ(readBytes(kept(Medoc)), "ANCIEN\r\n");
    EXPECT_EQ(readBytes(kept(Medecin)), "ANCIEN\r\n");
    // No partial copy is left: only the three former files remain.
    EXPECT_EQ(keptFiles().size(), 3) << keptFiles().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, BackupRefused, ::testing::ValuesIn(RefusalCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A database damaged since the last exit never replaces the good backup: its
// copy goes beside it under a name of its own, and the user is told, with
// the repair command, in a message or, at the session's end, on standard
// error.
enum class Damage { VisiteInteriorPage, IndexPage, VisiteLeaf };

struct DamageCase {
    const char *name;
    Damage damage;
    How how;
};

void PrintTo(const DamageCase &c, std::ostream *os) { *os << c.name; }

const DamageCase DamageCases[] = {
    {"VisiteInteriorPageAtSessionEnd", Damage::VisiteInteriorPage, How::Signal},
    {"IndexPageAtSessionEnd", Damage::IndexPage, How::Signal},
    {"VisiteLeafAtSessionEnd", Damage::VisiteLeaf, How::Signal},
    {"VisiteLeafByTheCloseBox", Damage::VisiteLeaf, How::CloseBox},
};

// A global, because a handler without captures, as qInstallMessageHandler needs, cannot reach
// fixture members.
QStringList warnings;

struct DamagedAtExit : FormerBackup, ::testing::WithParamInterface<DamageCase> {
    void SetUp() override {
        FormerBackup::SetUp();
        // Enough appointments for trees of several levels.
        ASSERT_TRUE(base().transaction([this] {
            for (int i = 0; i < 1500; ++i)
                if (!base().insert(Table::Visite, {{"Medecin", "MARTIN"},
                                                   {"Labo", i % 2 ? "ALPHA" : "BIOLAB"},
                                                   {"Jour", QString::number(1 + i % 28)},
                                                   {"Mois", QString::number(1 + i / 28 % 12)},
                                                   {"An", QString::number(2000 + i / 336)}}))
                    return false;
            return true;
        }));
        // The good backup is taken from the undamaged database before any page is zeroed.
        keepTheDatabase();
        warnings.clear();
        // Qt warnings are collected, because the session-end case reports the damage as a warning;
        // the former handler is restored in TearDown.
        former_ = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext &, const QString &m) {
            if (t == QtWarningMsg)
                warnings << m;
        });
    }
    void TearDown() override { qInstallMessageHandler(former_); }
    QtMessageHandler former_ = nullptr;
};

TEST_P(DamagedAtExit, KeepsTheLastGoodBackupAndSaysSo) {
    const DamageCase &c = GetParam();
    // The window's connection is closed before the page map is read and a page is zeroed.
    w->closeData();
    const PageMap map(databaseDir());
    const TreeLayout &visit = map.table(Table::Visite);
    const TreeLayout &index = map.trees.at(QStringLiteral("Visite_Medecin_Date"));
    // More than two leaves ensures the middle leaf is neither the first nor the last.
    ASSERT_GT(visit.leaves.size(), 2u);
    ASSERT_GT(index.leaves.size(), 2u);
    // The page chosen is the Visite tree's root, the middle leaf of the date index, or the middle
    // leaf of Visite; for example, with 10 leaves, leaves[5].
    const quint32 page = c.damage == Damage::VisiteInteriorPage ? visit.root
                         : c.damage == Damage::IndexPage       ? index.leaves[index.leaves.size() / 2]
                                                               : visit.leaves[visit.leaves.size() / 2];
    zeroPage(databaseDir(), map.pageSize, page);
    // Opening still succeeds; the damage shows only at the exit's check.
    ASSERT_TRUE(w->openData(databaseDir()));
    const QByteArray good = readBytes(kept(CopieBase));
    fake.prompts.clear();

    if (c.how == How::CloseBox) {
        ASSERT_TRUE(controllers->exit().Form_QueryUnload(Reason::CloseBox));
        w->close();
    } else {
        endSessionAsTheProgramDoes(*program, *w);
        EXPECT_FALSE(w->isVisible());
    }

    EXPECT_EQ(readBytes(kept(CopieBase)), good);
    auto copy = common::db::Database::open(kept(labo::handover::CopieBaseEndommagee), {true, true}).db;
    EXPECT_TRUE(copy.isOpen());
    // Opening the set-aside copy works, but its full check fails, which shows it is the damaged
    // file.
    EXPECT_FALSE(copy.verify(common::db::Check::Full)) << "the damaged copy is the damaged database";
    copy.close();
    EXPECT_EQ(readBytes(kept(Medoc)), readBytes(dirs.database(Medoc)));
    // The 4 files are the good copy, the damaged copy, Medoc.txt and Medecin.ini.
    EXPECT_EQ(keptFiles().size(), 4) << keptFiles().join(' ').toStdString();

    // By the close box the text is a prompt; at the session end it is a Qt warning, as nobody is
    // there to answer.
    const QStringList said = c.how == How::CloseBox ? fake.prompts.texts() : warnings;
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_EQ(said[0], QStringLiteral("La base de données '%1' est endommagée : sa copie a été mise à part dans le "
                                      "dossier 'Sauvegarde', sous le nom 'Copie de Labo endommagée.mdb'. La "
                                      "sauvegarde précédente, 'Copie de Labo.mdb', est gardée telle quelle.\n\n")
                               .arg(databaseDir()) +
                           common::db::repairAdvice());
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedAtExit, ::testing::ValuesIn(DamageCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The study flag at exit, checked by the studies' own procedure: cleared
// for a pair without a study, kept for a pair with one.
struct StudyFlagAtExit : Practice, ::testing::WithParamInterface<bool> {};

TEST_P(StudyFlagAtExit, FollowsTheStudies) {
    const bool study = GetParam();
    // The studies controller's real procedure is used here instead of the stub.
    w->procedures.Existe_Etude.on([this] { controllers->studies().Existe_Etude(); });
    change(passageRow("ALPHA", "MARTIN"), {{"Etude_encours", true}});
    if (study)
        base().insert(Table::Etude, {{"Labo", "ALPHA"}, {"Medecin", "MARTIN"}, {"NomEtude", "E"}});
    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    ASSERT_TRUE(w->ChkEtude()->isChecked());
    fake.prompts.yes();
    bar().click(bar().position("keyExit"));
    ASSERT_FALSE(w->isVisible());
    // Both the database and its backup are read, since the flag is updated before the copy.
    EXPECT_EQ(stored(databaseDir(), passageRow("ALPHA", "MARTIN"), "Etude_encours"), study ? "1" : "0");
    EXPECT_EQ(stored(QDir(dirs.program(Sauvegarde)).filePath(CopieBase), passageRow("ALPHA", "MARTIN"),
                     "Etude_encours"),
              study ? "1" : "0")
        << "the backup holds the flag brought up to date";
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutStudy, StudyFlagAtExit, ::testing::Bool());

using Closing = Practice;

TEST_F(Closing, HandOverClosesSilentlyWithoutBackup) {
    // The repair tool, the update program and the path change close this way.
    w->SortieDirecte = 1;
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(fake.prompts.shown.empty());
    EXPECT_FALSE(QFile::exists(QDir(dirs.program(Sauvegarde)).filePath(CopieBase)));
    EXPECT_FALSE(calls.contains("Existe_Etude"));
}

TEST_F(Closing, PathChangeForgetsThePathAndEnds) {
    const QString cfg = dirs.program(CheminBase);
    // Only whether this file exists is checked; its content does not matter.
    writeBytes(cfg, "x\r\n");
    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    QTest::keyClicks(w->Text1(), QStringLiteral("nom"));

    // Answered No, the change shows the current path, then asks, and keeps both the file and the
    // window.
    fake.prompts.no();
    bar().click(bar().position("keyChangerChemin"));
    EXPECT_EQ(fake.prompts.shown.at(0).text,
              "Le chemin actuel est : " + QDir::toNativeSeparators(dirs.database(Base)));
    EXPECT_EQ(fake.prompts.shown.at(1).text, "Changer le chemin de la base de données ?");
    EXPECT_TRUE(QFile::exists(cfg));
    EXPECT_TRUE(w->isVisible());

    fake.prompts.clear();
    fake.prompts.yes();
    bar().click(bar().position("keyChangerChemin"));
    // Answered Yes, a third prompt tells the user to restart, and the path file is deleted.
    ASSERT_EQ(fake.prompts.shown.size(), 3u);
    EXPECT_EQ(fake.prompts.shown[2].text, "Vous devrez relancer Quorvel");
    EXPECT_EQ(fake.prompts.shown[2].title, "@ tout de suite ...");
    EXPECT_EQ(fake.prompts.shown[2].kind, platform::MsgKind::Information);
    EXPECT_FALSE(QFile::exists(cfg));
    EXPECT_FALSE(w->isVisible()) << "closed without the exit question";
    EXPECT_FALSE(QFile::exists(QDir(dirs.program(Sauvegarde)).filePath(CopieBase)));
    // The text typed on the card is stored even though this close skips the exit question and the
    // backup.
    EXPECT_EQ(stored(databaseDir(), table(Table::Labo).where("Labo", "ALPHA"), "Nom"), "nom")
        << "the card's text kept";
}

} // namespace
