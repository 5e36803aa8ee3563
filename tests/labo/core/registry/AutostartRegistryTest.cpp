/*
 * Checks the log-on alert entry, a desktop file in the autostart folder under the given config
 * home, which is created, detected, read back for its program path, and deleted. The entry's Exec
 * line quotes and escapes the program folder so that programFromExec gives back the exact path.
 * Hand-written entries are read only from their Desktop Entry group, with spaces around '=' and
 * CRLF endings allowed. Failures come from a file standing where the folder should be, from an
 * empty program folder or config home, and from a read-only folder that keeps the entry from being
 * deleted.
 */
#include "labo/core/registry/AutostartRegistry.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TestDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace labo;

namespace {

// The path where the entry is expected; the tests read and write it directly, beside the registry
// calls.
QString entryFile(const TestDirs &dirs) {
    return dirs.paths.configHome + QStringLiteral("/autostart/Quorvel.desktop");
}

// Returns what follows 'Exec=' on the first line that starts with it, or empty text when no line
// does.
QString execLine(const QString &path) {
    const QString text = QString::fromUtf8(readBytes(path));
    for (const QString &line : text.split(u'\n'))
        if (line.startsWith(QStringLiteral("Exec=")))
            return line.mid(5);
    return {};
}

} // namespace

TEST(AlertAtLogOn, CreatedReadAndDeletedInTheUsersAutostartFolder) {
    TestDirs dirs;
    EXPECT_FALSE(labo::registry::Existe_Alerte_Demarrage(dirs.paths));
    EXPECT_FALSE(QDir(labo::registry::autostartDir(dirs.paths)).exists()); // reading creates nothing

    ASSERT_TRUE(labo::registry::Cree_Alerte_Demarrage(dirs.paths));
    EXPECT_TRUE(labo::registry::Existe_Alerte_Demarrage(dirs.paths));
    const QString alerte = QDir(dirs.paths.programDir).filePath("Alerte");
    // Lire_Registre returns the program path without the quotes the Exec line puts around it.
    EXPECT_EQ(labo::registry::Lire_Registre(labo::registry::autostartDir(dirs.paths), "Quorvel"), alerte);
    const QString text = QString::fromUtf8(readBytes(entryFile(dirs)));
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nType=Application\n")) << text.toStdString();
    EXPECT_EQ(execLine(entryFile(dirs)), '"' + alerte + '"');

    EXPECT_TRUE(labo::registry::Cree_Alerte_Demarrage(dirs.paths)); // again: same entry
    EXPECT_TRUE(labo::registry::Supprime_Alerte_Demarrage(dirs.paths));
    EXPECT_FALSE(QFile::exists(entryFile(dirs)));
    EXPECT_FALSE(labo::registry::Existe_Alerte_Demarrage(dirs.paths));
    EXPECT_TRUE(labo::registry::Supprime_Alerte_Demarrage(dirs.paths)); // nothing to delete is success
}

TEST(AlertAtLogOn, HiddenEntryCountsAsAbsentAndIsReplacedOnCreation) {
    TestDirs dirs;
    QDir().mkpath(labo::registry::autostartDir(dirs.paths));
    writeBytes(entryFile(dirs), "[Desktop Entry]\nType=Application\nName=Quorvel\n"
                                "Exec=/opt/q/Alerte\nHidden=true\n");
    // Hidden=true makes the entry count as absent even though it names the program.
    EXPECT_FALSE(labo::registry::Existe_Alerte_Demarrage(dirs.paths));
    ASSERT_TRUE(labo::registry::Cree_Alerte_Demarrage(dirs.paths));
    EXPECT_TRUE(labo::registry::Existe_Alerte_Demarrage(dirs.paths));
    EXPECT_FALSE(QString::fromUtf8(readBytes(entryFile(dirs))).contains("Hidden"));

    // Hand-written entries: other groups, comments, spaces around "=", CRLF.
    writeBytes(entryFile(dirs), "# x\r\n[Desktop Entry]\r\nExec = /opt/q/Alerte --x\r\n"
                                "Hidden = false\r\n[Desktop Action y]\r\nHidden=true\r\n");
    // Only the Desktop Entry group counts: its 'Hidden = false' applies and the action group's
    // Hidden=true does not, and the argument after the program is dropped.
    EXPECT_EQ(labo::registry::Lire_Registre(labo::registry::autostartDir(dirs.paths), "Quorvel"), "/opt/q/Alerte");
    writeBytes(entryFile(dirs), "[Other]\nExec=/opt/q/Alerte\n");
    // An Exec outside the Desktop Entry group does not make the entry exist.
    EXPECT_FALSE(labo::registry::Existe_Alerte_Demarrage(dirs.paths));
    writeBytes(entryFile(dirs), "[Desktop Entry]\nExec=\"/opt/q/Alerte\n");
    EXPECT_FALSE(labo::registry::Existe_Alerte_Demarrage(dirs.paths)); // unterminated quote starts nothing
}

// Inside the quotes, a backslash, double quote, dollar or backquote gets a backslash, and the
// file's string escaping then doubles every backslash; % is doubled, a tab is written as \t, and
// other characters stay as they are.
TEST(AlertAtLogOn, ExecQuotesAndEscapesAnyProgramFolder) {
    struct Case {
        const char *folder;
        const char *exec; // as written in the file
    } cases[] = {
        {"/opt/Mon Labo", R"("/opt/Mon Labo/Alerte")"},
        {"/opt/a\"b", R"("/opt/a\\"b/Alerte")"},
        {"/opt/a\\b", R"("/opt/a\\\\b/Alerte")"},
        {"/opt/a$HOME", R"("/opt/a\\$HOME/Alerte")"},
        {"/opt/a`id`", R"("/opt/a\\`id\\`/Alerte")"},
        {"/opt/100%f", R"("/opt/100%%f/Alerte")"},
        {"/opt/l'été; & <x>", R"("/opt/l'été; & <x>/Alerte")"},
        {"/opt/a\tb", R"("/opt/a\tb/Alerte")"},
    };
    for (const auto &c : cases) {
        const QString folder = QString::fromUtf8(c.folder);
        const QString program = folder + QStringLiteral("/Alerte");
        EXPECT_EQ(labo::registry::desktopExec(program), QString::fromUtf8(c.exec)) << c.folder;
        // programFromExec undoes both levels of escaping, giving the program path back unchanged.
        EXPECT_EQ(labo::registry::programFromExec(labo::registry::desktopExec(program)), program) << c.folder;

        TestDirs dirs;
        // The same folder becomes the program folder, so the entry really written to disk is also
        // parsed back.
        dirs.paths.programDir = folder;
        ASSERT_TRUE(labo::registry::Cree_Alerte_Demarrage(dirs.paths)) << c.folder;
        EXPECT_EQ(labo::registry::Lire_Registre(labo::registry::autostartDir(dirs.paths), "Quorvel"), program) << c.folder;
    }
    // Without quotes the program ends at the first blank; leading blanks, arguments and field
    // codes such as %U are dropped.
    EXPECT_EQ(labo::registry::programFromExec(R"(/usr/bin/prog --flag "x y")"), "/usr/bin/prog");
    EXPECT_EQ(labo::registry::programFromExec(R"(  "/a b/c" %U)"), "/a b/c");
}

TEST(AlertAtLogOn, FailuresAreReported) {
    TestDirs dirs;
    // A file placed where the autostart folder should go makes creating fail and the entry count
    // as absent.
    writeBytes(dirs.paths.configHome + "/autostart", "a file where the folder should be");
    EXPECT_FALSE(labo::registry::Cree_Alerte_Demarrage(dirs.paths));
    EXPECT_FALSE(labo::registry::Existe_Alerte_Demarrage(dirs.paths));

    // An empty program folder or an empty config home makes creating fail; without a config home
    // the entry also reads as absent.
    common::Paths none = dirs.paths;
    none.programDir.clear();
    EXPECT_FALSE(labo::registry::Cree_Alerte_Demarrage(none));
    none = dirs.paths;
    none.configHome.clear();
    EXPECT_FALSE(labo::registry::Cree_Alerte_Demarrage(none));
    EXPECT_FALSE(labo::registry::Existe_Alerte_Demarrage(none));
}

TEST(AlertAtLogOn, UndeletableEntryReportsFailure) {
    TestDirs dirs;
    ASSERT_TRUE(labo::registry::Cree_Alerte_Demarrage(dirs.paths));
    {
        // While the folder is read-only, deleting reports failure and the entry stays; once the
        // scope ends, deleting succeeds.
        const ReadOnlyFolder readOnly(labo::registry::autostartDir(dirs.paths));
        EXPECT_FALSE(labo::registry::Supprime_Alerte_Demarrage(dirs.paths));
        EXPECT_TRUE(labo::registry::Existe_Alerte_Demarrage(dirs.paths));
    }
    EXPECT_TRUE(labo::registry::Supprime_Alerte_Demarrage(dirs.paths));
    EXPECT_FALSE(labo::registry::Existe_Alerte_Demarrage(dirs.paths));
}
