#include "platform/services/SessionEnd.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

using platform::SessionEnd;

TEST(SessionEnd, EachSignalIsOneRequestOnTheEventLoop) {
    for (int s : {SIGTERM, SIGHUP, SIGINT}) {
        SessionEnd end;
        QSignalSpy spy(&end, &SessionEnd::requested);
        ASSERT_EQ(std::raise(s), 0);
        ASSERT_EQ(spy.count(), 0) << "never from inside the signal handler";
        EXPECT_TRUE(spy.wait(2000)) << s;
        std::raise(s); // two in a row before the loop runs: still one request each time it reads
        std::raise(s);
        EXPECT_TRUE(spy.wait(2000));
        EXPECT_LE(spy.count(), 3);
    }
}

TEST(SessionEnd, GoneItLeavesTheDefaultActions) {
    { SessionEnd end; }
    struct sigaction sa {};
    for (int s : {SIGTERM, SIGHUP, SIGINT}) {
        ASSERT_EQ(sigaction(s, nullptr, &sa), 0);
        EXPECT_EQ(sa.sa_handler, SIG_DFL) << s;
    }
    SessionEnd again; // a second one may follow the first
}
