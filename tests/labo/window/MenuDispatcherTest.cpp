/*
 * Checks that a `MenuDispatcher` attached to a bar built by `FaitMenu` runs, on a click, the
 * command registered for that item's key. Each key keeps one command, and the latest registration
 * wins. Items that are no commands are refused. A command nobody registered fails the test. A
 * destroyed dispatcher no longer receives clicks.
 */
#include "labo/window/MainMenu.h"
#include "labo/window/MenuDispatcher.h"
#include "tests/support/TestDirs.h"

#include <gtest/gtest-spi.h>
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
    dispatcher.on(u"keyNM", [&] { ran << "keyNM"; });
    dispatcher.on(u"keyInterface", [&] {
        ran << "keyInterface";
        markSeen = bar.isChecked(menupos::keyInterface);
    });
    dispatcher.on(u"keyExit", [&] { ran << "first"; });
    // Replaces the command registered above, so "first" never runs.
    dispatcher.on(u"keyExit", [&] { ran << "keyExit"; }); // a later registration replaces

    // Positions 2, `keyInterface` and 5 hold `keyNM`, `keyInterface` and `keyExit`.
    bar.click(2);
    bar.click(menupos::keyInterface);
    bar.click(5);
    EXPECT_EQ(ran, (QStringList{"keyNM", "keyInterface", "keyExit"}));
    // The click toggles the check mark before the command runs.
    EXPECT_TRUE(markSeen); // the option reads the new state

    // Titles, submenu heads and separators are no commands.
    ran.clear();
    for (int pos : {1, 4, 18, 45, 21})
        EXPECT_FALSE(dispatcher.dispatch(bar, pos)) << pos;
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(Dispatch, ACommandNobodyRegisteredFailsLoudly) {
    EXPECT_NONFATAL_FAILURE(bar.click(3), "menu command keyNL called, but nobody registered it");
    // `dispatch` returns false for an unregistered key, and the failure message names the key.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(dispatcher.dispatch(bar, 57)), "keyAide");
}

TEST_F(Dispatch, NoDispatchAfterTheDispatcherIsGone) {
    bool ran = false;
    {
        MenuDispatcher other;
        other.on(u"keyNL", [&] { ran = true; });
        other.attach(bar);
    }
    dispatcher.on(u"keyNL", [] {});
    // The destroyed dispatcher's command for `keyNL` is gone with it, and only the fixture's empty
    // command runs.
    bar.click(3);
    EXPECT_FALSE(ran);
}
