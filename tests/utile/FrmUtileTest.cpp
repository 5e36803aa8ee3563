/*
 * Tests the maintenance window with a fake services object that records each prompt and each
 * started program instead of showing or starting them. Each test sets the answer to the next
 * prompt with yes() or no() before clicking a button or calling its handler. It then checks the
 * prompts recorded in order, the status label, the buttons and the files in the folder. A step
 * hook lets a test look at the window between steps of the work. The last test stops a helper
 * process before a chosen step, then builds the window again to see what it removes on start.
 */
#include "platform/widgets/Controls.h"
#include "platform/fake/FakeServices.h"
#include "utile/FrmUtile.h"
#include "common/SettingsFiles.h"
#include "tests/utile/UtileFixture.h"
#include "common/db/DatabaseFiles.h"
#include "tests/support/PageMap.h"
#include "tests/support/KilledWrite.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using utile::FrmUtile;

namespace {

struct FrmUtileTest : ::testing::Test {
    UtileFolder f;
    platform::FakeServices fake{QStringLiteral("Utilitaire")};
    // Declared last so that it is built after the folder and the fake it is given. The fake's name
    // is the title that every prompt is expected to carry.
    FrmUtile w{f.dirs.paths, fake.services()};
};

} // namespace

TEST_F(FrmUtileTest, RepairsThenCompactsAndSaysSoOnlyAtTheEnd) {
    QStringList seen;
    std::vector<bool> usable;
    // Runs before each step of the repair and compaction, recording the label text and whether any
    // of the three buttons could be pressed. Returning 0 lets each step go on.
    w.setStepHook([&](utile::Step) {
        seen << w.LblInfo->text();
        usable.push_back(w.CmdRepare->isEnabled() || w.CmdCompacte->isEnabled() || w.CmdExit->isEnabled());
        return 0;
    });
    // The answer is set before the click, because the click asks its question before it returns.
    fake.prompts.yes();
    w.CmdRepare->click();
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.shown[0].text, QStringLiteral("Réparer la base de Quorvel?"));
    EXPECT_EQ(fake.prompts.shown[0].kind, platform::MsgKind::Plain);
    EXPECT_EQ(fake.prompts.shown[0].title, QStringLiteral("Utilitaire"));
    EXPECT_EQ(seen.first(), QStringLiteral("Réparer"));
    EXPECT_EQ(seen.last(), QStringLiteral("Compacter"));
    // No button was usable at any step, so the user cannot start a second run or quit halfway.
    EXPECT_EQ(std::count(usable.begin(), usable.end(), true), 0);
    EXPECT_EQ(w.LblInfo->text(), QStringLiteral("Terminé"));
    // Once the work ends, the repair button is usable again.
    EXPECT_TRUE(w.CmdRepare->isEnabled());
    // A sound file leaves only the compacted database and the file as it was before, under the
    // "ancien_" name.
    EXPECT_EQ(f.names(), (QStringList{QStringLiteral("Labo.mdb"), QStringLiteral("ancien_Labo.mdb")}));

    // "No" to the repair still compacts.
    seen.clear();
    fake.prompts.no();
    w.CmdRepare->click();
    EXPECT_FALSE(seen.contains(QStringLiteral("Réparer")));
    EXPECT_EQ(w.LblInfo->text(), QStringLiteral("Terminé"));
}

// A copy cut short, as by a full disk: SQLite refuses it, yet every row on
// the pages left comes back, and the cut file stays beside the new one.
TEST_F(FrmUtileTest, RepairsACopyCutShort) {
    // The page layout is read before the cut, so every row can be traced to the page it sat on.
    const PageMap map(f.base());
    // For example, 100 pages gives keep = 75, so pages 76 to 100 go into gone.
    const quint32 keep = map.pages * 3 / 4;
    std::set<quint32> gone;
    for (quint32 page = keep + 1; page <= map.pages; ++page)
        gone.insert(page);
    truncatePages(f.base(), map.pageSize, keep);
    // The bytes of the cut file, to compare with the copy the repair keeps.
    const QByteArray cut = readBytes(f.base());

    fake.prompts.yes();
    w.CmdRepare->click();
    EXPECT_EQ(w.LblInfo->text(), QStringLiteral("Terminé"));
    // Exactly two prompts: the question, then the report of what came back.
    ASSERT_EQ(fake.prompts.shown.size(), 2u);
    const auto &report = fake.prompts.shown[1];
    EXPECT_EQ(report.kind, platform::MsgKind::Exclamation);
    EXPECT_TRUE(report.text.startsWith(QStringLiteral("La base de données était endommagée. Lignes récupérées :")))
        << report.text.toStdString();
    ASSERT_EQ(f.keptDamaged().size(), 1);
    EXPECT_TRUE(report.text.contains(f.file(f.keptDamaged().first()))) << report.text.toStdString();
    EXPECT_EQ(readBytes(f.file(f.keptDamaged().first())), cut);

    EXPECT_TRUE(common::db::verifyDatabaseFile(f.base(), common::db::Check::Full));
    const auto rows = UtileFolder::contents(f.base());
    // For each table, the rowids read back (the first "|" field of each row) must be exactly those
    // the map placed on pages that were not cut: nothing beyond the cut is lost, and nothing is
    // invented.
    for (common::db::Table t : common::db::allTables) {
        std::set<qint64> found;
        for (const QString &row : rows[common::db::tableName(t)])
            found.insert(row.section(QLatin1Char('|'), 0, 0).toLongLong());
        EXPECT_EQ(found, map.rowidsOutside(t, gone)) << common::db::tableDef(t).name;
    }
}

TEST_F(FrmUtileTest, FailureIsShownAndNeverEndsInTermine) {
    // Holds the database open for writing, as another running program would.
    Holder other(f.base(), true);
    fake.prompts.yes();
    w.CmdRepare_Click();
    // The window shows a single critical message and does not retry.
    ASSERT_EQ(fake.prompts.shown.size(), 2u); // the question, then one message: no second try
    EXPECT_EQ(fake.prompts.shown[1].kind, platform::MsgKind::Critical);
    EXPECT_TRUE(fake.prompts.shown[1].text.contains(QStringLiteral("Fermez Labo et Alerte")));
    // On failure the label is cleared instead of reading "Terminé", and the repair button is
    // usable again.
    EXPECT_EQ(w.LblInfo->text(), QString());
    EXPECT_TRUE(w.CmdRepare->isEnabled());
}

TEST_F(FrmUtileTest, SaysWhichFileItWorksOnWhenTheProgramsUseAnotherFolder) {
    // The settings file points the programs at a database in another folder, while the tool works
    // on the one in the program folder.
    common::writeCheminBaseCfg(f.file(common::files::CheminBase),
                               QDir(f.dirs.paths.databaseDir).filePath(QStringLiteral("Labo.mdb")));
    fake.prompts.no();
    w.CmdRepare_Click();
    ASSERT_EQ(fake.prompts.shown.size(), 2u);
    // Even after "No", the first prompt is the information naming the file the tool works on, and
    // the compaction still runs to the end.
    EXPECT_EQ(fake.prompts.shown[0].kind, platform::MsgKind::Information);
    EXPECT_TRUE(fake.prompts.shown[0].text.contains(f.base())) << fake.prompts.shown[0].text.toStdString();
    EXPECT_EQ(w.LblInfo->text(), QStringLiteral("Terminé"));

    // The program folder itself: nothing to say.
    common::writeCheminBaseCfg(f.file(common::files::CheminBase), f.base());
    fake.prompts.clear();
    fake.prompts.no();
    w.CmdRepare_Click();
    // When the settings name the tool's own file, only the question is asked.
    EXPECT_EQ(fake.prompts.texts(), QStringList{QStringLiteral("Réparer la base de Quorvel?")});

    // A settings file far too large to be one is not read, and named.
    writeBytes(f.file(common::files::CheminBase), QByteArray(3 << 20, '/'));
    fake.prompts.clear();
    fake.prompts.no();
    w.CmdRepare_Click();
    // The 3 << 20 bytes just written (3,145,728) are too many to read as a settings file. The
    // first prompt names that file, and the work still ends in "Terminé".
    ASSERT_EQ(fake.prompts.shown.size(), 2u);
    EXPECT_TRUE(fake.prompts.shown[0].text.startsWith(
        QStringLiteral("Le fichier '%1' est trop volumineux").arg(f.file(common::files::CheminBase))));
    EXPECT_EQ(w.LblInfo->text(), QStringLiteral("Terminé"));
}

TEST_F(FrmUtileTest, GoingBackToTheMainProgram) {
    w.show();
    fake.prompts.no();
    // In this window, clicking CmdCompacte asks whether to relaunch the main program. "No" starts
    // nothing and leaves the window shown.
    w.CmdCompacte->click();
    EXPECT_EQ(fake.prompts.last()->text, QStringLiteral("Relancer Quorvel?"));
    EXPECT_EQ(fake.prompts.last()->kind, platform::MsgKind::Plain);
    EXPECT_TRUE(fake.launcher.started.isEmpty());
    EXPECT_TRUE(w.isVisible());

    fake.prompts.yes();
    w.CmdCompacte->click();
    // "Yes" starts the main program's file in the program folder, and the window hides.
    EXPECT_EQ(fake.launcher.started, QStringList{f.file(QStringLiteral("Labo"))});
    EXPECT_FALSE(w.isVisible());
}

TEST_F(FrmUtileTest, Screenshot) {
    w.show();
    fake.prompts.no();
    w.CmdRepare_Click();
    // The output folder comes from a macro given to the build, and it is created if it is missing.
    const QString out = QDir(QStringLiteral(QUORVEL_SCREENSHOTS)).filePath(QStringLiteral("FrmUtile.png"));
    QDir().mkpath(QFileInfo(out).absolutePath());
    EXPECT_TRUE(w.grab().save(out));
}

namespace {

// Runs the tool's repair and compaction in another process, killed just
// before `step`.
void killBefore(const UtileFolder &f, utile::Step step) {
    QProcess p;
    // The helper is given the folder and the step number, and it stops just before that step.
    p.start(QStringLiteral(CRASHING_UTILE), {f.folder(), QString::number(int(step))});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Exit code 3 is the helper's sign that it reached the step. Any other code prints its error
    // output.
    ASSERT_EQ(p.exitCode(), 3) << p.readAllStandardError().toStdString();
}

} // namespace

// A run killed on its way leaves files up to a whole copy of the database:
// the tool's next start removes them, but never while another program, or
// another run of the tool at work, holds the database.
TEST(UtileStart, RemovesWhatKilledRunsLeft) {
    // Each case leaves the files of one kind of killed run. damaged makes the repair keep a copy
    // of the damaged file.
    struct Case {
        const char *what;
        bool damaged;
        std::function<void(const UtileFolder &)> kill;
    };
    const Case cases[] = {
        {"killed once New.mdb was made", false, [](const UtileFolder &f) { killBefore(f, utile::Step::Verify); }},
        {"killed while making New.mdb", false,
         [](const UtileFolder &f) { killWhileMaking(f.file(QStringLiteral("New.mdb"))); }},
        // The damaged file's name of its own, and "ancien_Labo.mdb", are
        // names of "Labo.mdb" itself by then.
        {"killed before the last rename", true, [](const UtileFolder &f) { killBefore(f, utile::Step::PutNew); }},
    };
    platform::FakeServices fake{QStringLiteral("Utilitaire")};
    // A hidden file that the tool did not make, which must survive every cleanup.
    const QString others = QStringLiteral(".Copie de Labo.mdb.AbC123");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        UtileFolder f;
        if (c.damaged)
            damageVisiteLeaf(f.base());
        writeBytes(f.file(others), "another program's");
        // The database before the kill, which must come back unchanged once the leftovers are
        // removed.
        const QByteArray before = readBytes(f.base());
        c.kill(f);
        const QStringList left = f.names();
        // Besides the database and the foreign file, at least one leftover must exist, or the
        // cleanup would test nothing.
        ASSERT_GT(left.size(), 2);
        {
            // While another program holds the database, building the window must remove nothing.
            Holder other(f.base(), true);
            FrmUtile w(f.dirs.paths, fake.services());
            EXPECT_EQ(f.names(), left);
        }
        FrmUtile w(f.dirs.paths, fake.services());
        // Once it is released, a new window removes every leftover and keeps the foreign file.
        EXPECT_EQ(f.names(), (QStringList{others, QStringLiteral("Labo.mdb")}));
        EXPECT_EQ(readBytes(f.base()), before);
    }

    // Another run at work: what it is making stays, whatever the runs
    // that cannot take the database do.
    UtileFolder f;
    // This run stays open until the end of the test, holding the database while its new file is
    // cut short.
    utile::Maintenance atWork(f.folder());
    ASSERT_TRUE(atWork.repair());
    killWhileMaking(f.file(QStringLiteral("New.mdb")));
    const QStringList making = f.names();
    FrmUtile w(f.dirs.paths, fake.services());
    // A second run cannot take the held database, so it fails, and neither it nor the window's
    // start touches the first run's files.
    EXPECT_FALSE(utile::Maintenance(f.folder()).repair());
    EXPECT_EQ(f.names(), making);
}
