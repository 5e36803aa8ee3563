// The entry of the user's applications menu that scripts/install.sh lays
// down: it starts Labo from its program folder, with French dates in a
// session that writes dates otherwise.
#include "labo/core/registry/AutostartRegistry.h"
#include "tests/support/TestDirs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Returns the text after 'key=' on the first line starting with it, or empty text; the key must be
// followed directly by '=', with no blank between.
QString value(const QString &entry, const QString &key) {
    for (const QString &line : QString::fromUtf8(readBytes(entry)).split(u'\n'))
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return {};
}

} // namespace

TEST(DesktopLauncher, InstalledEntryStartsLaboFromItsFolderWithFrenchDates) {
    QTemporaryDir root;
    const QString build = root.filePath(QStringLiteral("build"));
    // A destination holding a space, double quotes and a dollar sign checks that the installed
    // Exec still names it exactly.
    const QString dest = root.filePath(QStringLiteral("Mes \"programmes\" $HOME"));
    const QString data = root.filePath(QStringLiteral("data"));
    const QString seen = root.filePath(QStringLiteral("seen"));
    ASSERT_TRUE(QDir().mkpath(build + QStringLiteral("/bin")));
    // A stand-in for the program: where it runs and the dates it was given.
    const QString labo = build + QStringLiteral("/bin/Labo");
    // The script writes its working directory, then LC_TIME and LC_ALL joined by '|' (each empty
    // when unset), to the file named by SEEN.
    writeBytes(labo, "#!/bin/sh\npwd > \"$SEEN\"\necho \"${LC_TIME:-}|${LC_ALL:-}\" >> \"$SEEN\"\n");
    QFile::setPermissions(labo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // XDG_DATA_HOME sends the installed menu entry into the temporary data folder.
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    install.setProcessEnvironment(env);
    install.start(QStringLiteral("bash"), {QStringLiteral(QUORVEL_SOURCE_DIR "/scripts/install.sh"), build, dest});
    ASSERT_TRUE(install.waitForFinished(30000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    const QString entry = data + QStringLiteral("/applications/quorvel-labo.desktop");
    ASSERT_TRUE(QFile::exists(entry));
    EXPECT_TRUE(QString::fromUtf8(readBytes(entry)).startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_EQ(value(entry, QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(value(entry, QStringLiteral("Name")), QStringLiteral("Quorvel"));
    const QString program = labo::registry::programFromExec(value(entry, QStringLiteral("Exec")));
    // The entry starts a launch script in the destination folder, not the built program directly.
    EXPECT_EQ(program, dest + QStringLiteral("/start-labo.sh"));

    struct Case {
        const char *session;
        QStringList locale; // LANG, LC_TIME, LC_ALL
        const char *given;  // LC_TIME|LC_ALL as Labo got them
    };
    // When the session's dates would not be French, fr_FR.UTF-8 is put in whichever variable
    // decides them, LC_ALL when set and otherwise LC_TIME; a French session, or an explicit
    // LC_TIME, is passed on unchanged.
    const Case cases[] = {
        {"C", {QStringLiteral("C"), {}, {}}, "fr_FR.UTF-8|"},
        {"American English", {QStringLiteral("en_US.UTF-8"), {}, {}}, "fr_FR.UTF-8|"},
        {"American English for everything", {{}, {}, QStringLiteral("en_US.UTF-8")}, "|fr_FR.UTF-8"},
        {"French", {QStringLiteral("fr_FR.UTF-8"), {}, {}}, "|"},
        {"British dates", {QStringLiteral("en_US.UTF-8"), QStringLiteral("en_GB.UTF-8"), {}}, "en_GB.UTF-8|"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.session);
        QProcessEnvironment session = QProcessEnvironment::systemEnvironment();
        const char *names[] = {"LANG", "LC_TIME", "LC_ALL"};
        // Each variable is removed first and set only when the case gives it, so nothing from the
        // running environment leaks into the case.
        for (int i = 0; i < 3; ++i) {
            session.remove(QString::fromLatin1(names[i]));
            if (!c.locale[i].isEmpty())
                session.insert(QString::fromLatin1(names[i]), c.locale[i]);
        }
        session.insert(QStringLiteral("SEEN"), seen);
        // Removed beforehand so that lines left by an earlier case cannot be read.
        QFile::remove(seen);
        QProcess start; // as the menu does: the entry's program, from anywhere
        start.setProcessEnvironment(session);
        // Starting from the temporary root shows the script moves into its own folder: the first
        // line must be the destination.
        start.setWorkingDirectory(root.path());
        start.start(program, {});
        ASSERT_TRUE(start.waitForFinished(30000));
        EXPECT_EQ(start.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(readBytes(seen)).split(u'\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0], dest);
        EXPECT_EQ(lines[1], QString::fromLatin1(c.given));
    }
}
