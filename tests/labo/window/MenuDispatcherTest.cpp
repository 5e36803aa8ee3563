#include "platform/fake/FakePrompts.h"
#include "labo/window/MainMenu.h"
#include "labo/window/MenuDispatcher.h"
#include "tests/support/TestDirs.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace labo;
using platform::FakePrompts;
using platform::MenuBar;
using platform::MsgKind;

namespace {

struct Dispatch : ::testing::Test {
    void SetUp() override {
        FaitMenu(bar, dirs.paths.programDir);
        dispatcher.attach(bar);
    }
    TestDirs dirs;
    FakePrompts prompts;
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
    EXPECT_TRUE(prompts.shown.empty());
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

TEST_F(Dispatch, HintsOfTheDeleteItems) {
    registerMenuCommands(dispatcher, prompts, dirs.paths);
    for (int pos : {8, 10, 12})
        bar.click(pos);
    ASSERT_EQ(prompts.shown.size(), 3u);
    EXPECT_EQ(prompts.texts(), (QStringList{"Faites un double click sur le laboratoire à supprimer.",
                                            "Faites un double click sur le médecin à supprimer.",
                                            "Faites un double click sur le rendez-vous à supprimer."}));
    for (const auto &s : prompts.shown) {
        EXPECT_EQ(s.kind, MsgKind::Information);
        EXPECT_EQ(s.title, "Gestion de la visite médicale");
    }
}

TEST_F(Dispatch, Reinitialiser) {
    registerMenuCommands(dispatcher, prompts, dirs.paths);
    const QString vs = dirs.program("Vs.ini");
    const QString done = "Cette réinitialisation ne sera disponible qu'au prochain lancement du programme.";
    writeBytes(vs, "-1\r\n");

    prompts.no();
    bar.click(47);
    EXPECT_TRUE(QFile::exists(vs));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Tout réinitialiser ?");
    EXPECT_EQ(prompts.shown[0].what, FakePrompts::What::Question);

    prompts.clear();
    prompts.yes().yes();
    bar.click(47);
    EXPECT_FALSE(QFile::exists(vs));
    bar.click(47); // nothing left to delete: still said
    EXPECT_EQ(prompts.texts(), (QStringList{"Tout réinitialiser ?", done, "Tout réinitialiser ?", done}));
    EXPECT_EQ(prompts.shown[1].kind, MsgKind::Information);

    // A settings file that cannot be removed is not reported as removed.
    prompts.clear();
    QDir(dirs.paths.programDir).mkpath("Vs.ini/x");
    prompts.yes();
    bar.click(47);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1].kind, MsgKind::Exclamation);
    EXPECT_FALSE(prompts.saw(done));
}
