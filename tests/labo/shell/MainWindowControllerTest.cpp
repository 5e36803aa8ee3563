// The main window's own handlers: the list tooltips, the highlight under the
// pointer, the toolbar's frame hidden over the background, the help button.
#include "labo/shell/MainWindowController.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/PictureButton.h"
#include "tests/labo/support/MainWindowFixture.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>

using platform::visible;

namespace {

struct WindowHandlers : MainWindow {
    // Sent synchronously. The held buttons are reported as given, while the move itself names no
    // button.
    static void moveOver(QWidget *target, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton) {
        QMouseEvent e(QEvent::MouseMove, pos, target->mapToGlobal(pos), Qt::NoButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
};

} // namespace

TEST_F(WindowHandlers, ListTooltipsFollowThePointer) {
    for (const char *l : {"BIOLAB", "ALPHA", "MEDIPROX"})
        w->LstL->addItem(l);
    w->LstL->setEnabled(true);
    QWidget *v = w->LstL->viewport();
    // The list keeps names sorted, so the first line holds ALPHA even though BIOLAB was added
    // first.
    const QPoint first = w->LstL->lineRect(0).center();

    moveOver(v, first);
    EXPECT_EQ(w->LstL->toolTip(), "ALPHA");
    // Below the last line, the tooltip names the last entry.
    moveOver(v, QPoint(5, v->height() - 2));
    EXPECT_EQ(w->LstL->toolTip(), "MEDIPROX") << "below the last line";
    // While a button is held, the tooltip is left unchanged.
    moveOver(v, first, Qt::LeftButton);
    EXPECT_EQ(w->LstL->toolTip(), "MEDIPROX") << "a button held leaves it";

    // Called directly on the empty second list, whose tooltip stays empty.
    controllers->mainWindow().LstH_MouseMove(Qt::NoButton, QPoint(5, 5));
    EXPECT_EQ(w->LstH->toolTip(), "") << "an empty list";
}

TEST_F(WindowHandlers, HoverHighlightOfTheTwoButtons) {
    w->Ts->show();
    w->frame[1]->show();
    w->frame[2]->show();
    moveOver(w->CmdRV(), QPoint(3, 3));
    moveOver(w->CmdPp(), QPoint(3, 3));
    EXPECT_TRUE(w->CmdRV()->focusHighlight());
    EXPECT_TRUE(w->CmdPp()->focusHighlight());
    // Moving over the frame clears both highlights.
    moveOver(w->frame[2], QPoint(1, 1));
    EXPECT_FALSE(w->CmdRV()->focusHighlight());
    EXPECT_FALSE(w->CmdPp()->focusHighlight());
    EXPECT_FALSE(w->CmdE()->focusHighlight()) << "only those two follow the pointer";

    w->Shp->show();
    w->Line1->show();
    // Moving over the window's surface hides the shape and the line.
    moveOver(w->surface(), QPoint(400, 400));
    EXPECT_FALSE(visible(w->Shp));
    EXPECT_FALSE(visible(w->Line1));
}

TEST_F(WindowHandlers, HelpButtonWithoutAndWithTheHelpFile) {
    // Without the help file there is an information message, focus goes back to CmdFoc, and no
    // help window opens.
    w->CmdHelp()->click();
    EXPECT_EQ(w->focusWidget(), w->CmdFoc);
    ASSERT_NE(fake.prompts.last(), nullptr);
    EXPECT_EQ(fake.prompts.last()->text, "Le fichier d'aide est absent.");
    EXPECT_EQ(fake.prompts.last()->kind, platform::MsgKind::Information);
    EXPECT_EQ(w->help().window(), nullptr);

    writeBytes(dirs.program("Quorvel.html"),
               "<html><body><h1>Aide</h1><a name=\"CmdHelp\"></a><p>Produits</p></body></html>");
    fake.prompts.clear();
    w->CmdHelp()->click();
    EXPECT_TRUE(fake.prompts.shown.empty());
    ASSERT_NE(w->help().window(), nullptr);
    EXPECT_TRUE(w->help().window()->isVisible());
    // With the file, the window opens at the anchor named after the button.
    EXPECT_EQ(w->help().window()->browser()->source().fragment(), "CmdHelp");
}
