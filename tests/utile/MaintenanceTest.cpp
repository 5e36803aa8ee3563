/*
 * Tests Maintenance directly: repair() and then compact(), each returning an Outcome that tests
 * true on success and carries the user's message. Sound files are compacted, with the file before
 * kept as "ancien_Labo.mdb" and its mode and group carried over. Damaged files are rebuilt from
 * their readable rows, and the damaged copy is kept under a name of its own. A held file, a
 * missing file or a foreign file is refused without creating anything. Other tests fail each step
 * through an injected error, or kill a helper process before each step, and check that the
 * database is whole and that the next run succeeds and tidies up.
 */
#include "utile/Maintenance.h"
#include "tests/utile/UtileFixture.h"
#include "common/db/DatabaseFiles.h"
#include "common/db/Schema.h"
#include "tests/support/KilledWrite.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace common::db;
using utile::Maintenance;
using utile::Step;

namespace {

const QString Labo = QStringLiteral("Labo.mdb");
const QString Ancien = QStringLiteral("ancien_Labo.mdb");

// Stops at a failed repair so that compact() never runs after it. Returns the first failing
// Outcome, or compact's.
utile::Outcome repairAndCompact(Maintenance &m) {
    if (utile::Outcome r = m.repair(); !r)
        return r;
    return m.compact();
}

} // namespace

TEST(Maintenance, SoundFileIsCompactedAndTheFileBeforeKept) {
    UtileFolder f;
    {
        Database db = Database::open(f.base()).db;
        // Removing the 2001 visits frees pages, so the compacted file must come out smaller.
        db.remove(RecordSource(Table::Visite).where("An", QStringLiteral("2001")));
        db.close();
    }
    ASSERT_EQ(::chmod(QFile::encodeName(f.base()).constData(), 0640), 0);
    // A uid of -1 leaves the owner as it is and only sets the group. The mode and group are
    // checked on the new file afterwards.
    ASSERT_EQ(::chown(QFile::encodeName(f.base()).constData(), uid_t(-1), 4242), 0);
    const QByteArray original = readBytes(f.base());
    const auto rows = UtileFolder::contents(f.base());

    Maintenance m(f.folder());
    const utile::Outcome r = repairAndCompact(m);
    ASSERT_TRUE(r) << r.message.toStdString();
    // A sound file gives an empty message.
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_FALSE(m.wasDamaged());
    EXPECT_EQ(f.names(), (QStringList{Labo, Ancien}));
    EXPECT_EQ(readBytes(f.file(Ancien)), original);
    EXPECT_LT(QFileInfo(f.base()).size(), original.size());
    EXPECT_TRUE(verifyDatabaseFile(f.base(), Check::Full));
    EXPECT_EQ(UtileFolder::contents(f.base()), rows);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(f.base()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_gid, 4242u);

    // The next compaction replaces "ancien_Labo.mdb" with the file before it.
    const QByteArray compacted = readBytes(f.base());
    Maintenance again(f.folder());
    // A second compaction moves the file made by the first into "ancien_Labo.mdb", replacing the
    // one kept before.
    ASSERT_TRUE(again.compact());
    EXPECT_EQ(readBytes(f.file(Ancien)), compacted);
    EXPECT_EQ(UtileFolder::contents(f.base()), rows);
    EXPECT_EQ(f.names(), (QStringList{Labo, Ancien}));
}

TEST(Maintenance, DamagedFileIsRebuiltFromItsReadableRowsAndKeptUnderANameOfItsOwn) {
    UtileFolder f;
    const auto rows = UtileFolder::contents(f.base());
    // Returns how many Visite rows sat on the damaged page.
    const int lost = damageVisiteLeaf(f.base());
    ASSERT_GT(lost, 0);
    const QByteArray damaged = readBytes(f.base());

    // Without the repair the compaction refuses the file and changes nothing.
    {
        // compact() alone refuses a damaged file. Its message repeats the repair question, and no
        // file is created or changed.
        Maintenance m(f.folder());
        const utile::Outcome r = m.compact();
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.message.contains(QStringLiteral("endommagée"))) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QStringLiteral("Réparer la base de Quorvel?"))) << r.message.toStdString();
        EXPECT_EQ(f.names(), QStringList{Labo});
        EXPECT_EQ(readBytes(f.base()), damaged);
    }

    Maintenance m(f.folder());
    const utile::Outcome r = repairAndCompact(m);
    ASSERT_TRUE(r) << r.message.toStdString();
    EXPECT_TRUE(m.wasDamaged());
    const qint64 visits = rows[QStringLiteral("Visite")].size();
    // Per table what came back; the appointments' indexes tell how many there were.
    EXPECT_TRUE(r.message.contains(QStringLiteral("- Laboratoires : 20\n"))) << r.message.toStdString();
    // Counts are written with French digit grouping. For example, with 2000 visits and 30 lost,
    // the line reads 1 970 sur 2 000 (30 perdues).
    EXPECT_TRUE(r.message.contains(QStringLiteral("- Rendez-vous : %1 sur %2 (%3 perdues)")
                                       .arg(QLocale(QLocale::French).toString(visits - lost),
                                            QLocale(QLocale::French).toString(visits))
                                       .arg(lost)))
        << r.message.toStdString();
    ASSERT_EQ(f.keptDamaged().size(), 1);
    const QString kept = f.file(f.keptDamaged().first());
    EXPECT_TRUE(r.message.contains(kept)) << r.message.toStdString();
    // The damaged file is kept byte for byte under its own name, next to the rebuilt database and
    // the file before.
    EXPECT_EQ(f.names(), (QStringList{f.keptDamaged().first(), Labo, Ancien}));
    EXPECT_EQ(readBytes(kept), damaged);
    EXPECT_TRUE(verifyDatabaseFile(f.base(), Check::Full));
    const auto after = UtileFolder::contents(f.base());
    // Every table except Visite comes back exactly as before.
    for (const QString &table : rows.keys()) {
        if (table != QStringLiteral("Visite")) {
            EXPECT_EQ(after[table], rows[table]) << table.toStdString();
        }
    }
    // Only the rows of the damaged page are missing, every other row is whole.
    const QStringList &visitsAfter = after[QStringLiteral("Visite")];
    EXPECT_EQ(visitsAfter.size(), visits - lost);
    for (const QString &row : visitsAfter)
        EXPECT_TRUE(rows[QStringLiteral("Visite")].contains(row)) << row.toStdString();

    // The next compaction replaces "ancien_Labo.mdb", never the damaged file.
    Maintenance again(f.folder());
    // A second run replaces "ancien_Labo.mdb" with the rebuilt file and leaves the kept damaged
    // copy alone.
    ASSERT_TRUE(repairAndCompact(again));
    EXPECT_EQ(f.keptDamaged().size(), 1);
    EXPECT_EQ(readBytes(kept), damaged);
    EXPECT_NE(readBytes(f.file(Ancien)), damaged);
}

TEST(Maintenance, RefusesAFileHeldByAnotherProgram) {
    // Both a reading hold and a writing hold make the run fail with a message to close the
    // programs, leaving the file unchanged and creating nothing.
    for (bool write : {false, true}) {
        UtileFolder f;
        const QByteArray before = readBytes(f.base());
        Holder other(f.base(), write);
        Maintenance m(f.folder());
        const utile::Outcome r = repairAndCompact(m);
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.message.contains(QStringLiteral("Fermez Labo et Alerte sur tous les postes")))
            << r.message.toStdString();
        EXPECT_EQ(f.names(), QStringList{Labo});
        EXPECT_EQ(readBytes(f.base()), before);
    }
}

TEST(Maintenance, RefusesWhatIsNotOurDatabaseAndCreatesNothing) {
    struct Case {
        const char *what;
        std::function<void(const QString &)> make;
        const char *says;
    };
    const Case cases[] = {
        {"no file", [](const QString &) {}, "introuvable"},
        {"a text file", [](const QString &p) { writeBytes(p, QByteArray("Rendez-vous\r\n").repeated(400)); },
         "n'est pas une base de données"},
        {"a database without our tables",
         [](const QString &p) {
             sqlite3 *db = nullptr;
             // Builds a valid SQLite file that holds only an unrelated table.
             sqlite3_open(QFile::encodeName(p).constData(), &db);
             sqlite3_exec(db, "CREATE TABLE clients (nom TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "n'est pas une base de données de Quorvel"},
    };
    for (const Case &c : cases) {
        TestDirs d;
        const QString base = d.program(Labo);
        c.make(base);
        const QByteArray before = readBytes(base);
        // Hidden files are listed too, so a scratch file starting with a dot would be caught.
        const QStringList names = QDir(d.paths.programDir).entryList(QDir::Files | QDir::Hidden);
        Maintenance m(d.paths.programDir);
        const utile::Outcome r = repairAndCompact(m);
        EXPECT_FALSE(r) << c.what;
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.says))) << c.what << ": " << r.message.toStdString();
        EXPECT_EQ(QDir(d.paths.programDir).entryList(QDir::Files | QDir::Hidden), names) << c.what;
        EXPECT_EQ(readBytes(base), before) << c.what;
    }
}

// A failure at any step leaves "Labo.mdb" as it was, "ancien_Labo.mdb" as it
// was until "New.mdb" is checked, and nothing else; the next run succeeds.
TEST(Maintenance, FailureAtEachStepLosesNothing) {
    const Step steps[] = {Step::Open,    Step::Lock,    Step::Check,       Step::Salvage,    Step::RemoveNew,
                          Step::Compact, Step::Verify, Step::KeepOld, Step::KeepDamaged, Step::ReplaceOld,
                          Step::PutNew};
    for (Step step : steps) {
        SCOPED_TRACE(int(step));
        UtileFolder f;
        // The Salvage and KeepDamaged steps get a damaged file, so that the run reaches them.
        const bool damaged = step == Step::Salvage || step == Step::KeepDamaged;
        if (damaged)
            damageVisiteLeaf(f.base());
        // An existing "ancien_Labo.mdb" whose bytes must survive every failure before PutNew.
        ASSERT_TRUE(createEmptyDatabase(f.file(Ancien)));
        const QByteArray before = readBytes(f.base());
        const QByteArray oldName = readBytes(f.file(Ancien));

        // The hook returns EIO at the chosen step and 0 at every other step, so only that step
        // fails.
        Maintenance m(f.folder(), [step](Step s) { return s == step ? EIO : 0; });
        const utile::Outcome r = repairAndCompact(m);
        EXPECT_FALSE(r);
        EXPECT_FALSE(r.message.isEmpty());
        EXPECT_EQ(f.names(), (QStringList{Labo, Ancien}));
        EXPECT_EQ(readBytes(f.base()), before);
        // By PutNew, "ancien_Labo.mdb" has already been replaced, so only its rows are compared.
        if (step == Step::PutNew) { // replaced by then, with a copy of the file before
            EXPECT_EQ(UtileFolder::contents(f.file(Ancien)), UtileFolder::contents(f.base()));
        } else {
            EXPECT_EQ(readBytes(f.file(Ancien)), oldName);
        }

        Maintenance again(f.folder());
        const utile::Outcome ok = repairAndCompact(again);
        EXPECT_TRUE(ok) << ok.message.toStdString();
        // After a clean second run, only the database and "ancien_Labo.mdb" remain, plus one kept
        // copy when the file was damaged.
        EXPECT_EQ(f.names().size() - f.keptDamaged().size(), 2);
        EXPECT_EQ(f.keptDamaged().size(), damaged ? 1 : 0);
    }
}

// Killed before each step: "Labo.mdb" is whole, and the next run tidies up.
TEST(Maintenance, CrashAtEachStepLosesNothing) {
    // Walks every step value from Open to PutNew, including any that the failure test above does
    // not list.
    for (int step = int(Step::Open); step <= int(Step::PutNew); ++step) {
        SCOPED_TRACE(step);
        UtileFolder f;
        const auto rows = UtileFolder::contents(f.base());
        const bool damaged = step == int(Step::Salvage) || step == int(Step::KeepDamaged);
        if (damaged)
            damageVisiteLeaf(f.base());
        const QByteArray before = readBytes(f.base());
        QProcess p;
        p.start(QStringLiteral(CRASHING_UTILE), {f.folder(), QString::number(step)});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 3) << p.readAllStandardError().toStdString();

        EXPECT_TRUE(f.names().contains(Labo));
        // No SQLite rollback journal is left beside the database.
        EXPECT_FALSE(QFileInfo::exists(f.base() + QStringLiteral("-journal")));
        // A damaged file must be byte for byte as before. A sound one must hold the same rows.
        if (damaged) {
            EXPECT_EQ(readBytes(f.base()), before);
        } else {
            EXPECT_EQ(UtileFolder::contents(f.base()), rows);
        }

        Maintenance again(f.folder());
        const utile::Outcome ok = repairAndCompact(again);
        EXPECT_TRUE(ok) << ok.message.toStdString();
        EXPECT_EQ(f.names().size() - f.keptDamaged().size(), 2);
        EXPECT_EQ(f.keptDamaged().size(), damaged ? 1 : 0);
    }
}

// Killed in the middle of writing each file it makes: the next run removes
// the scratch files and their journals, and only those.
TEST(Maintenance, TheNextRunRemovesWhatKilledRunsLeft) {
    UtileFolder f;
    // Named like a copy but not made by the tool, so it must survive the cleanup.
    writeBytes(f.file(QStringLiteral(".Copie de Labo.mdb.AbC123")), "another program's"); // not the tool's
    const QStringList before = f.names();
    for (const QString &name : {QStringLiteral(".Labo.mdb.repare"), QStringLiteral("New.mdb"),
                                QStringLiteral(".ancien_Labo.mdb.tmp"), Ancien,
                                QStringLiteral("Labo endommagé du 16-12-2026 à 10h05.mdb")})
        killWhileMaking(f.file(name));
    Maintenance again(f.folder());
    const utile::Outcome ok = repairAndCompact(again);
    ASSERT_TRUE(ok) << ok.message.toStdString();
    QStringList after = f.names();
    // The successful compaction makes its own "ancien_Labo.mdb", so it is left out before
    // comparing. Everything else must match what was there before the kills.
    after.removeAll(Ancien);
    EXPECT_EQ(after, before);
}
