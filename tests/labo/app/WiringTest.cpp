// Every command of the menu table and every procedure the windows call has
// its owner, and nothing is registered outside the table.
#include "platform/widgets/Controls.h"
#include "tests/labo/support/MainWindowFixture.h"

using namespace labo;

namespace {

using Wiring = MainWindow;

TEST_F(Wiring, EveryCommandAndProcedureHasItsOwner) {
    const MenuDispatcher &d = w->menuCommands;
    for (const MenuEntry &e : kMenu)
        if (isCommand(e)) {
            EXPECT_TRUE(d.handles(e.key.toString())) << e.position << " " << e.key.toString().toStdString();
        }
    for (const QString &key : d.registeredKeys())
        EXPECT_TRUE(isCommandKey(key)) << key.toStdString() << " is no command of the menu table";
    QStringList procedures;
    w->procedures.forEach([&](const auto &p) {
        procedures << QString::fromLatin1(p.name());
        EXPECT_TRUE(p.registered()) << p.name();
    });
    EXPECT_TRUE(procedures.contains(QStringLiteral("Labo_Par_Produit"))) << "every procedure is looked at";
}

} // namespace
