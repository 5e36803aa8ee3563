#include "platform/services/InstanceLock.h"
#include "tests/support/ReadOnlyFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::InstanceLock;

TEST(InstanceLock, OneHolderPerFolderAndName) {
    QTemporaryDir d;
    InstanceLock a(d.path(), QStringLiteral("Labo"));
    InstanceLock b(d.path(), QStringLiteral("Labo"));
    InstanceLock other(d.path(), QStringLiteral("Nivor"));
    EXPECT_TRUE(a.tryLock());
    EXPECT_FALSE(b.tryLock());
    EXPECT_TRUE(other.tryLock());
    a.release();
    EXPECT_TRUE(b.tryLock());
}

TEST(InstanceLock, CrashedHolderLeavesNothingStuck) {
    QTemporaryDir d;
    InstanceLock inChild(d.path(), QStringLiteral("Labo"));
    const pid_t pid = fork();
    if (pid == 0)
        _exit(inChild.tryLock() ? 0 : 1); // dies holding it, no release
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    InstanceLock mine(d.path(), QStringLiteral("Labo"));
    EXPECT_TRUE(mine.tryLock());
}

namespace {

// Runs `attempt` in a child process as another user: "nobody" when the tests
// run as root (who may write anywhere), else this user, who cannot write in
// a folder or file made read-only. The child's exit code is the attempt.
InstanceLock::Attempt asAnotherUser(const QString &folder) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        InstanceLock lock(folder, QStringLiteral("Labo"));
        _exit(int(lock.acquire()));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return InstanceLock::Attempt(WEXITSTATUS(status));
}

} // namespace

// Only a lock that another instance holds means another instance: a folder
// nobody may write in, or a lock file made by another user, is not one.
TEST(InstanceLock, AFileThatCannotBeOpenedIsNotAnotherInstance) {
    using A = InstanceLock::Attempt;
    QTemporaryDir d;
    const QString folder = d.path() + QStringLiteral("/programme");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    QFile::setPermissions(d.path(), QFile::permissions(d.path()) | QFileDevice::ExeOther);
    if (geteuid() != 0)
        QFile::setPermissions(folder, QFile::permissions(folder) & ~QFileDevice::WriteUser);

    // No lock file yet, and none can be made.
    EXPECT_EQ(asAnotherUser(folder), A::Unavailable);

    // Made by the first user: the second takes the lock, or finds it held.
    QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    InstanceLock first(folder, QStringLiteral("Labo"));
    ASSERT_EQ(first.acquire(), A::Acquired);
    QFile::setPermissions(folder + QStringLiteral("/.Labo.lock"), QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                                       QFileDevice::ReadOther);
    EXPECT_EQ(asAnotherUser(folder), A::Held);
    first.release();
    EXPECT_EQ(asAnotherUser(folder), A::Acquired);
}

TEST(InstanceLock, UnavailableNamesTheFolderItNeeds) {
    QTemporaryDir d;
    const QString missing = d.path() + QStringLiteral("/absent");
    InstanceLock lock(missing, QStringLiteral("Nivor"));
    EXPECT_EQ(lock.acquire(), InstanceLock::Attempt::Unavailable);
    EXPECT_FALSE(lock.held());
    const QString m = lock.unavailableMessage();
    EXPECT_TRUE(m.contains(QStringLiteral("'%1/.Nivor.lock'").arg(missing))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("écrire dans le dossier '%1'").arg(missing))) << m.toStdString();
}

// A folder nobody may write in is said as the refusal it is, not as the lock
// file that could not then be found for reading.
TEST(InstanceLock, AReadOnlyFolderIsSaidAsRefused) {
    QTemporaryDir d;
    InstanceLock lock(d.path(), QStringLiteral("Labo"));
    ReadOnlyFolder readOnly(d.path());
    EXPECT_EQ(lock.acquire(), InstanceLock::Attempt::Unavailable);
    EXPECT_EQ(lock.unavailableMessage().toStdString(),
              QStringLiteral("Le programme ne peut pas créer son fichier de verrouillage '%1/.Labo.lock' : accès "
                             "refusé.\nIl a besoin de pouvoir écrire dans le dossier '%1'.")
                  .arg(d.path())
                  .toStdString());
}
