// Every command of the menu table and every procedure the windows call has
// its owner, and nothing is registered outside the table.
#include "labo/window/AwaitedHandlers.h"
#include "platform/Controls.h"
#include "tests/labo/support/MainWindowFixture.h"

using namespace labo;

namespace {

using Wiring = MainWindow;

TEST_F(Wiring, EveryCommandAndProcedureHasItsOwner) {
    EXPECT_EQ(awaitedCommands.size(), 0u);
    EXPECT_EQ(awaitedProcedures.size(), 0u);

    const MenuDispatcher &d = w->menuCommands;
    for (const MenuEntry &e : kMenu)
        if (isCommand(e))
            EXPECT_TRUE(d.handles(e.key.toString())) << e.position << " " << e.key.toString().toStdString();
    for (const QString &key : d.registeredKeys())
        EXPECT_TRUE(isCommandKey(key)) << key.toStdString() << " is no command of the menu table";
    for (int p = int(Procedure::Affiche_Agenda); p <= int(Procedure::Existe_Etude); ++p)
        EXPECT_TRUE(w->procedures.registered(Procedure(p))) << procedureName(Procedure(p)).toStdString();
}

} // namespace
