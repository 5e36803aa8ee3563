/*
 * Forks a child that starts writeNewDatabase and ends itself inside the writing callback,
 * mid-transaction. It returns the folder entries that did not exist before the fork.
 */
#include "tests/support/KilledWrite.h"

#include "common/db/FileOps.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

QStringList killWhileMaking(const QString &finalPath) {
    const QDir folder = QFileInfo(finalPath).absoluteDir();
    // Hidden and system entries are listed too, so a scratch or journal whose name starts with a
    // dot is counted.
    const auto names = [&] { return folder.entryList(QDir::Files | QDir::Hidden | QDir::System); };
    const QStringList before = names();
    const pid_t pid = fork();
    if (pid == 0) {
        common::db::fileops::writeNewDatabase(finalPath, [](const QString &scratch, QString *) {
            sqlite3 *db = nullptr;
            if (sqlite3_open(QFile::encodeName(scratch).constData(), &db) != SQLITE_OK)
                _exit(1);
            // A tiny cache spills the transaction's pages into the file
            // before the commit, the originals saved in the journal.
            sqlite3_exec(db, "PRAGMA cache_size = 2; CREATE TABLE t (x); BEGIN", nullptr, nullptr, nullptr);
            for (int i = 0; i < 2000; ++i)
                sqlite3_exec(db, "INSERT INTO t VALUES (randomblob(200))", nullptr, nullptr, nullptr);
            // Ending here leaves the uncommitted transaction and its journal on disk; the parent
            // takes exit status 0 as the sign that the callback got this far.
            _exit(0); // no commit, no close
            return true;
        }, nullptr);
        // Reached only if writeNewDatabase returns, which makes the parent's status check fail.
        _exit(2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QStringList left;
    for (const QString &n : names())
        if (!before.contains(n))
            left << n;
    EXPECT_EQ(left.size(), 2) << left.join(QLatin1Char('|')).toStdString(); // the scratch and its journal
    return left;
}
