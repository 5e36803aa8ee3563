#include "labo/window/MainMenu.h"
#include "labo/window/MenuDispatcher.h"
#include "tests/support/TestDirs.h"

#include <gtest/gtest.h>

using namespace labo;
using platform::MenuBar;

namespace {

struct Dispatch : ::testing::Test {
    void SetUp() override {
        FaitMenu(bar, dirs.paths.programDir);
        dispatcher.attach(bar);
    }
    TestDirs dirs;
    MenuBar bar;
    MenuDispatcher dispatcher;
};

} // namespace

TEST_F(Dispatch, ClickRunsTheCommandOfItsKeyAndNothingElse) {
    QStringList ran;
    bool markSeen = false;
    dispatcher.on("keyNM", [&] { ran << "keyNM"; });
    dispatcher.on("keyInterface", [&] {
        ran << "keyInterface";
        markSeen = bar.isChecked(menupos::keyInterface);
    });
    dispatcher.on("keyExit", [&] { ran << "first"; });
    dispatcher.on("keyExit", [&] { ran << "keyExit"; }); // a later registration replaces

    bar.click(2);
    bar.click(menupos::keyInterface);
    bar.click(5);
    EXPECT_EQ(ran, (QStringList{"keyNM", "keyInterface", "keyExit"}));
    EXPECT_TRUE(markSeen); // the option reads the new state

    // Titles, submenu heads, separators and commands nobody registered do nothing.
    ran.clear();
    for (int pos : {1, 4, 18, 45, 21, 3, 14, 57})
        EXPECT_FALSE(dispatcher.dispatch(bar, pos)) << pos;
    for (int pos : {3, 14, 57})
        bar.click(pos);
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(Dispatch, NoDispatchAfterTheDispatcherIsGone) {
    bool ran = false;
    {
        MenuDispatcher other;
        other.on("keyNL", [&] { ran = true; });
        other.attach(bar);
    }
    bar.click(3);
    EXPECT_FALSE(ran);
}
