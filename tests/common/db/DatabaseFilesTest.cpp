#include "tests/common/db/DbFixture.h"
#include "common/db/DatabaseFiles.h"
#include "tests/support/KilledWrite.h"
#include "tests/support/TestDirs.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace common::db;

namespace {

QString journal(const QString &path) { return path + QStringLiteral("-journal"); }

mode_t modeOf(const QString &path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The file opens as our database holding exactly the one laboratory `laboratory`
// with no appointment, and passes the full check.
void expectIntact(const QString &path, const QString &laboratory) {
    EXPECT_FALSE(QFileInfo::exists(journal(path))) << path.toStdString();
    const OpenResult r = Database::open(path);
    ASSERT_TRUE(r) << r.message.toStdString();
    EXPECT_TRUE(r.db.verify(Check::Full));
    const auto rows = r.db.select(RecordSource(Table::Labo));
    ASSERT_TRUE(rows && rows->size() == 1) << path.toStdString();
    EXPECT_EQ(rows->text(0, 0), laboratory);
    EXPECT_EQ(rows->text(0, 1), QStringLiteral("Zoé")); // not the crash's "ÉCRASÉ"
    EXPECT_EQ(r.db.count(RecordSource(Table::Visite)), 0);
}

void expectIntactEmpty(const QString &path) {
    const OpenResult r = Database::open(path);
    ASSERT_TRUE(r) << r.message.toStdString();
    EXPECT_TRUE(r.db.verify(Check::Full));
}

struct Folder : TestDb {
    // Labo.mdb holding ALPHA, left by a crash with a hot journal.
    Folder() {
        addLabo(QStringLiteral("ALPHA"), QStringLiteral("Zoé"));
        db.close();
        crashWhileWriting(path);
    }
    QString other(const QString &name, const QString &laboratory) {
        const QString p = makeDatabase(name);
        Database d = Database::open(p).db;
        d.insert(Table::Labo, {{QStringLiteral("Labo"), laboratory}, {QStringLiteral("Nom"), QStringLiteral("Zoé")}});
        d.close();
        return p;
    }
};

} // namespace

TEST(DatabaseFiles, RenameRollsBackTheJournalFirstAndNeverOverwrites) {
    Folder f;
    const QString copy = f.other(QStringLiteral("Copie de Labo.mdb"), QStringLiteral("BETA"));
    EXPECT_FALSE(renameDatabase(f.path, copy)); // the destination exists
    const QString tmp = f.dirs.database(QStringLiteral("Tmp_Labo.mdb"));
    // The hand-over's exchange of names.
    ASSERT_TRUE(renameDatabase(f.path, tmp));
    ASSERT_TRUE(renameDatabase(copy, f.path));
    ASSERT_TRUE(renameDatabase(tmp, copy));
    expectIntact(copy, QStringLiteral("ALPHA"));
    expectIntact(f.path, QStringLiteral("BETA"));
    EXPECT_FALSE(QFileInfo::exists(tmp));
    EXPECT_FALSE(QFileInfo::exists(journal(tmp)));
    EXPECT_FALSE(renameDatabase(tmp, copy).ok); // missing source
}

TEST(DatabaseFiles, ReplaceSettlesBothFilesAndLeavesNoMomentWithoutTheDestination) {
    Folder f; // Labo.mdb (ALPHA) with a hot journal is the file replaced
    const QString merged = f.other(QStringLiteral("Copie de Labo.mdb"), QStringLiteral("BETA"));
    crashWhileWriting(merged); // the replacing file too
    ASSERT_TRUE(replaceDatabase(merged, f.path));
    expectIntact(f.path, QStringLiteral("BETA"));
    EXPECT_FALSE(QFileInfo::exists(merged));
    EXPECT_FALSE(QFileInfo::exists(journal(merged)));
    EXPECT_FALSE(replaceDatabase(merged, f.path)); // nothing left to put in place
    EXPECT_FALSE(replaceDatabase(f.path, f.path));
    expectIntact(f.path, QStringLiteral("BETA"));
    // Into a free name, like a rename.
    const QString other = f.dirs.database(QStringLiteral("Ancien1_Labo.mdb"));
    ASSERT_TRUE(replaceDatabase(f.path, other));
    expectIntact(other, QStringLiteral("BETA"));
}

TEST(DatabaseFiles, AFileSQLiteCannotReadMovesWhenNoJournalIsBesideIt) {
    TestDb t;
    t.db.close();
    const QString foreign = t.dirs.database(QStringLiteral("Copie de Labo.mdb"));
    writeBytes(foreign, "ceci n'est pas une base");
    const QString tmp = t.dirs.database(QStringLiteral("Tmp_Labo.mdb"));
    ASSERT_TRUE(renameDatabase(foreign, tmp));
    EXPECT_EQ(readBytes(tmp), "ceci n'est pas une base");
    ASSERT_TRUE(replaceDatabase(t.path, tmp)); // a foreign file may be replaced
    expectIntactEmpty(tmp);
}

TEST(DatabaseFiles, AnOrphanJournalNeverReachesTheNextFileOfItsName) {
    Folder f;
    QFile::remove(f.path); // the database gone, its journal left behind
    ASSERT_TRUE(QFileInfo::exists(journal(f.path)));
    const QString copy = f.other(QStringLiteral("Copie de Labo.mdb"), QStringLiteral("BETA"));
    ASSERT_TRUE(renameDatabase(copy, f.path)); // the first start after an installation
    expectIntact(f.path, QStringLiteral("BETA"));
}

TEST(DatabaseFiles, CopyOfAFileLeftByACrash) {
    Folder f;
    const QString backup = f.dirs.program(QStringLiteral("Copie de Labo.mdb"));
    ASSERT_TRUE(copyDatabase(f.path, backup));
    expectIntact(backup, QStringLiteral("ALPHA"));
    expectIntact(f.path, QStringLiteral("ALPHA"));
}

TEST(DatabaseFiles, CopyReplacesADestinationWithoutPlayingItsJournal) {
    Folder f; // Labo.mdb with a hot journal is the destination this time
    const QString source = f.other(QStringLiteral("Source.mdb"), QStringLiteral("BETA"));
    Database open = Database::open(source).db; // the source may be open elsewhere
    ASSERT_TRUE(copyDatabase(source, f.path));
    open.close();
    expectIntact(f.path, QStringLiteral("BETA"));
    EXPECT_EQ(QDir(f.dirs.paths.databaseDir).entryList(QDir::Files | QDir::Hidden).size(), 2); // no scratch file left
}

TEST(DatabaseFiles, CopiesKeepTheGroupModeAndNeverOpenToOthers) {
    const std::pair<mode_t, mode_t> cases[] = {{0640, 0640}, {0660, 0660}, {0666, 0660}, {0604, 0600}};
    for (const auto &[original, copied] : cases) {
        TestDb t;
        t.db.close();
        ASSERT_EQ(::chmod(QFile::encodeName(t.path).constData(), original), 0);
        const QString copy = t.dirs.program(QStringLiteral("Copie de Labo.mdb"));
        ASSERT_TRUE(copyDatabase(t.path, copy));
        EXPECT_EQ(modeOf(copy), copied) << std::oct << original;
        const QString compact = t.dirs.program(QStringLiteral("New.mdb"));
        ASSERT_TRUE(compactDatabase(t.path, compact));
        EXPECT_EQ(modeOf(compact), copied) << std::oct << original;
        const QString renamed = t.dirs.database(QStringLiteral("ancien_Labo.mdb"));
        ASSERT_TRUE(renameDatabase(t.path, renamed));
        EXPECT_EQ(modeOf(renamed), original);
    }
}

TEST(DatabaseFiles, CompactionRebuildsIntoACheckedFile) {
    Folder f;
    const QString fresh = f.dirs.database(QStringLiteral("New.mdb"));
    ASSERT_TRUE(compactDatabase(f.path, fresh));
    expectIntact(fresh, QStringLiteral("ALPHA"));
    // The repair tool's steps.
    const QString old = f.dirs.database(QStringLiteral("ancien_Labo.mdb"));
    ASSERT_TRUE(renameDatabase(f.path, old));
    ASSERT_TRUE(renameDatabase(fresh, f.path));
    expectIntact(f.path, QStringLiteral("ALPHA"));
}

TEST(DatabaseFiles, RemoveTakesTheJournalAlong) {
    Folder f;
    ASSERT_TRUE(removeDatabase(f.path));
    EXPECT_FALSE(QFileInfo::exists(f.path));
    EXPECT_FALSE(QFileInfo::exists(journal(f.path)));
    EXPECT_TRUE(removeDatabase(f.path)); // already gone
    // Not a database at all: deleted all the same.
    writeBytes(f.path, "texte");
    writeBytes(journal(f.path), "journal");
    EXPECT_TRUE(removeDatabase(f.path));
    EXPECT_FALSE(QFileInfo::exists(journal(f.path)));
}

TEST(DatabaseFiles, RefusesAFileInTheMiddleOfAWrite) {
    TestDb t;
    ASSERT_TRUE(t.db.transaction([&] {
        t.addLabo(QStringLiteral("EN COURS"));
        // Another program holds the file with a write under way.
        EXPECT_FALSE(renameDatabase(t.path, t.dirs.database(QStringLiteral("x.mdb"))));
        EXPECT_FALSE(removeDatabase(t.path));
        EXPECT_FALSE(settleDatabase(t.path));
        return true;
    }));
    EXPECT_TRUE(QFileInfo::exists(t.path));
    EXPECT_FALSE(QFileInfo::exists(t.dirs.database(QStringLiteral("x.mdb"))));
    EXPECT_TRUE(settleDatabase(t.path));
}

// A folder or a named pipe where a database file is expected: every step
// says what it is, and none opens it (a pipe would wait for a writer).
TEST(DatabaseFiles, AFolderOrAPipeIsSaidAsWhatItIsAndNeverOpened) {
    TestDb t;
    const QString folder = t.dirs.database(QStringLiteral("dossier.mdb"));
    const QString pipe = t.dirs.database(QStringLiteral("tube.mdb"));
    const QString missing = t.dirs.database(QStringLiteral("absent.mdb"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        QString path, says;
    } cases[] = {
        {t.path, {}},
        {missing, QStringLiteral("Le fichier '%1' est introuvable.").arg(missing)},
        {folder, QStringLiteral("'%1' est un dossier, et non un fichier de base de données.").arg(folder)},
        {pipe, QStringLiteral("'%1' est un tube nommé (FIFO), et non un fichier de base de données.").arg(pipe)},
    };
    const QString elsewhere = t.dirs.database(QStringLiteral("copie.mdb"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(notADatabaseFile(c.path), c.says);
        if (c.says.isEmpty())
            continue;
        EXPECT_EQ(copyDatabase(c.path, elsewhere).error, c.says);
        EXPECT_EQ(compactDatabase(c.path, elsewhere).error, c.says);
        EXPECT_EQ(renameDatabase(c.path, elsewhere).error, c.says);
        EXPECT_EQ(replaceDatabase(c.path, elsewhere).error, c.says);
        OpenOptions readOnly;
        readOnly.readOnly = true;
        EXPECT_EQ(Database::open(c.path).message, c.says);
        EXPECT_EQ(Database::open(c.path, readOnly).message, c.says);
        EXPECT_FALSE(QFileInfo::exists(elsewhere));
    }
    // The plain copy (the exit backup's text files) refuses them too.
    for (const QString &path : {folder, pipe}) {
        EXPECT_EQ(copyPlainFile(path, elsewhere).error,
                  QStringLiteral("'%1' est un dossier ou un fichier spécial (tube, périphérique ou socket), et non "
                                 "un fichier ordinaire.")
                      .arg(path));
        EXPECT_FALSE(QFileInfo::exists(elsewhere));
    }
    // Nothing to settle in a pipe: it is refused, unopened, and stays.
    EXPECT_FALSE(settleDatabase(pipe));
    EXPECT_FALSE(removeDatabase(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// A run killed while making a file leaves its scratch file and a hot
// journal; the one naming rule finds both, and nothing else.
TEST(DatabaseFiles, LeftoversOfAKilledRunAreFoundByTheirName) {
    TestDirs d;
    const QString folder = d.paths.programDir;
    const QStringList killed = killWhileMaking(d.program(QStringLiteral("Ancien1_Labo.mdb")));
    const QStringList others{QStringLiteral("Labo.mdb"), QStringLiteral("Ancien1_Labo.mdb"),
                             QStringLiteral(".Nivor.lock"), QStringLiteral(".Labo.mdb.AbC123"),
                             QStringLiteral(".Ancien1_Labo.mdb.AbC12"), QStringLiteral("Ancien1_Labo.mdb.AbC123")};
    for (const QString &n : others)
        writeBytes(d.program(n), "x");
    EXPECT_EQ(removeScratchLeftovers(folder, {QStringLiteral("Copie de Labo.mdb")}), 0);
    EXPECT_EQ(removeScratchLeftovers(folder, {QStringLiteral("Ancien1_*.mdb")}), 2);
    for (const QString &n : killed)
        EXPECT_FALSE(QFileInfo::exists(d.program(n))) << n.toStdString();
    for (const QString &n : others)
        EXPECT_TRUE(QFileInfo::exists(d.program(n))) << n.toStdString();
}

// A program left open while a repair puts another file in its database's
// place is told, in its own words, to start again.
TEST(DatabaseFiles, AConnectionOnAFileSinceReplacedSaysSo) {
    TestDb t;
    t.addLabo(QStringLiteral("ALPHA"));
    const QString repaired = t.makeDatabase(QStringLiteral("New.mdb"));
    ASSERT_TRUE(QFile::link(t.path, t.dirs.database(QStringLiteral("ancien_Labo.mdb"))));
    ASSERT_TRUE(replaceDatabase(repaired, t.path));
    EXPECT_FALSE(t.db.insert(Table::Labo, {{QStringLiteral("Labo"), QStringLiteral("BETA")}}));
    EXPECT_EQ(t.db.lastError(), QStringLiteral("La base de données '%1' a été remplacée pendant que le programme "
                                               "était ouvert (réparation ou mise à jour).\n"
                                               "Fermez le programme, puis relancez-le.")
                                    .arg(t.path));
}
