#include "platform/InstanceLock.h"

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
