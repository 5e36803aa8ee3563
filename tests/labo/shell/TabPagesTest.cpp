// The tab click and the medication-list view on the main window.
#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/ListBox.h"
#include "tests/labo/support/MainWindowFixture.h"
#include "labo/window/MenuTable.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/TabStrip.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

using namespace labo;
using platform::FakePrompts;
using platform::MsgKind;
using platform::visible;

namespace {

struct TabPages : MainWindow {
    int productsFilled = 0;      // runs of the products list's filling
    int record = 0;   // runs of the products-presented store
    // The value of OngletCourant when the store ran, to prove the store came before the tab
    // changed.
    int tabWhenStored = 0;

    void SetUp() override { fresh(); }
    // Rebuilds the window and zeroes the counters, so each looped case starts clean.
    void fresh() {
        makeWindow();
        productsFilled = record = tabWhenStored = 0;
        w->procedures.AfficheProduits.on([this] { ++productsFilled; });
        // Replaces the real store with a counter, so these tests check only whether and when it
        // runs.
        tabPages().storePresentedProducts = [this] {
            ++record;
            tabWhenStored = w->OngletCourant;
        };
    }
    // What a medication pick and a product comment leave on page 2.
    void dirtyProductsPage() {
        // Leaves a picked medication, enabled comment controls, captions and a laboratory line,
        // all of which any tab change must clear.
        w->CboMed()->addItems({QStringLiteral("ASPIRINE"), QStringLiteral("DOLIPRANE")});
        w->CboMed()->setListIndex(1);
        w->IgnorerCboMed = true;
        w->LblCom()->setEnabled(true);
        w->TxtCom()->setEnabled(true);
        w->Lblp()->setText(QStringLiteral("Produits de LABO A"));
        w->LblLaPro()->setText(QStringLiteral("DOLIPRANE"));
        w->LstLaPro()->addItem(QStringLiteral("LABO B"));
    }
    void expectProductsPageReset() {
        EXPECT_FALSE(w->IgnorerCboMed);
        EXPECT_EQ(w->CboMed()->listIndex(), -1);
        EXPECT_FALSE(w->LblCom()->isEnabled());
        EXPECT_FALSE(w->TxtCom()->isEnabled());
        EXPECT_EQ(w->Lblp()->text(), "");
        EXPECT_EQ(w->LblLaPro()->text(), "");
        EXPECT_EQ(w->LstLaPro()->count(), 0);
    }
    // The one page shown; -1 for none, -2 for several.
    int pageShown() const {
        int page = -1;
        for (int i = 0; i < 3; ++i)
            if (visible(w->frame[size_t(i)]))
                page = page == -1 ? i : -2;
        return page;
    }
};

} // namespace

TEST_F(TabPages, SwitchingBetweenCardAndProductsByUserAndByProgram) {
    selectLaboratory();
    ASSERT_EQ(pageShown(), 0);
    dirtyProductsPage();
    w->PctRV()->show();

    // Tab 2 shows frame 1: tabs count from 1, frames from 0.
    clickTab(2);
    EXPECT_EQ(w->OngletCourant, 2);
    EXPECT_EQ(pageShown(), 1);
    expectProductsPageReset();
    EXPECT_EQ(productsFilled, 1);
    EXPECT_FALSE(visible(w->PctRV()));
    EXPECT_FALSE(bar().isEnabled(menupos::keyRVmois));
    // Focus goes to the combo's editor on the products page.
    EXPECT_EQ(w->focusWidget(), static_cast<QWidget *>(w->CboMed()->editor()));

    dirtyProductsPage();
    w->Ts->select(1); // by program: the same handler
    EXPECT_EQ(w->OngletCourant, 1);
    EXPECT_EQ(pageShown(), 0);
    expectProductsPageReset();
    EXPECT_EQ(productsFilled, 1) << "the products are filled for their own page only";
    EXPECT_EQ(w->focusWidget(), static_cast<QWidget *>(w->CmdFoc));
    // Two tabs, because no agenda tab is open.
    EXPECT_EQ(w->Ts->count(), 2);
    EXPECT_TRUE(fake.prompts.shown.empty()) << "no medication deletion question, no message";
}

TEST_F(TabPages, OpenProductsPanelAsksWhetherToStoreBeforeTheTabChanges) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        fresh();
        selectLaboratory();
        w->Ts->select(2);
        w->FramePP()->show(); // what the products-presented button leaves
        for (QWidget *c : {static_cast<QWidget *>(w->CmdPp()), static_cast<QWidget *>(w->CmdHelp()),
                           static_cast<QWidget *>(w->CboMed()),
                           static_cast<QWidget *>(w->CmdEnregistreMedoc())})
            c->hide();
        // The single answer goes to the store question.
        yes ? fake.prompts.yes() : fake.prompts.no();

        clickTab(1);
        ASSERT_EQ(fake.prompts.shown.size(), 1u);
        EXPECT_EQ(fake.prompts.last()->what, FakePrompts::What::Question);
        EXPECT_EQ(fake.prompts.last()->text, "Enregistrer les sélections ?");
        EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Plain);
        EXPECT_EQ(record, yes ? 1 : 0);
        if (yes) {
            EXPECT_EQ(tabWhenStored, 2) << "stored before the page changes";
        }
        // Either answer closes the panel and brings back the four hidden controls before the card
        // shows.
        EXPECT_FALSE(visible(w->FramePP()));
        for (QWidget *c : {static_cast<QWidget *>(w->CmdPp()), static_cast<QWidget *>(w->CmdHelp()),
                           static_cast<QWidget *>(w->CboMed()),
                           static_cast<QWidget *>(w->CmdEnregistreMedoc())})
            EXPECT_TRUE(visible(c)) << c->objectName().toStdString();
        EXPECT_EQ(pageShown(), 0);
    }
}

TEST_F(TabPages, LeavingTheAgendaClosesIt) {
    struct Case {
        const char *name;
        bool laboratory;
        int from, tab; // the agenda opened over one tab, left for another
        int page;
        int productsFilled; // the second tab is selected again: two runs
        bool welcome;
    };
    // Without a laboratory the tab still changes and the filler still runs for tab 2, but the
    // window returns to the welcome panel with a message.
    const Case cases[] = {
        {"products", true, 1, 2, 1, 2, false},
        {"card", true, 1, 1, 0, 0, false},
        {"card, agenda opened over the products", true, 2, 1, 0, 1, false},
        {"products without laboratory", false, 1, 2, -1, 2, true},
        {"card without laboratory", false, 1, 1, -1, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.laboratory) {
            selectLaboratory();
            w->Ts->select(c.from);
        }
        openAgenda();
        w->PctRV()->show();
        ASSERT_EQ(pageShown(), 2);

        clickTab(3); // the agenda's own tab keeps it open
        EXPECT_EQ(w->Ts->count(), 3);
        EXPECT_TRUE(visible(w->PctRV()));
        EXPECT_TRUE(bar().isEnabled(menupos::keyRVmois));

        clickTab(c.tab);
        // Leaving for another tab removes the agenda's tab and disables the month entry.
        EXPECT_EQ(w->Ts->count(), 2);
        EXPECT_FALSE(w->AgendaOuvert);
        EXPECT_FALSE(visible(w->PctRV()));
        EXPECT_FALSE(bar().isEnabled(menupos::keyRVmois));
        EXPECT_EQ(w->OngletCourant, c.tab);
        EXPECT_EQ(w->Ts->selected(), c.tab);
        EXPECT_EQ(pageShown(), c.page);
        EXPECT_EQ(productsFilled, c.productsFilled);
        EXPECT_EQ(visible(w->Ts), !c.welcome);
        if (c.welcome) {
            ASSERT_EQ(fake.prompts.shown.size(), 1u);
            EXPECT_EQ(fake.prompts.last()->text, "Sélectionnez un laboratoire !");
            EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Information);
        } else {
            EXPECT_TRUE(fake.prompts.shown.empty());
        }
    }
}

TEST_F(TabPages, MedicationListShowsTheProductsPageAlone) {
    selectLaboratory();
    openAgenda();
    w->PctRV()->show();

    bar().click(26); // "Liste des médicaments"
    EXPECT_FALSE(visible(w->Ts));
    EXPECT_EQ(w->Ts->count(), 2);
    // The agenda's frame closes and the products frame shows alone, without the tab strip. The
    // current tab is 2 and no laboratory is selected.
    EXPECT_FALSE(visible(w->frame[2]));
    EXPECT_TRUE(visible(w->frame[1]));
    EXPECT_EQ(w->OngletCourant, 2);
    EXPECT_EQ(w->LstL->listIndex(), -1);
    EXPECT_FALSE(w->AgendaOuvert);
    EXPECT_FALSE(visible(w->PctRV()));
    EXPECT_EQ(productsFilled, 1);
    // Laboratory-bound controls are hidden; the medication list's own controls stay visible.
    for (QWidget *c : std::initializer_list<QWidget *>{w->CmdPp(), w->ChkAbs(), w->LstP(), w->Lblp(),
                                                       w->LblCom(), w->TxtCom(), w->LblPrLa()})
        EXPECT_FALSE(visible(c)) << c->objectName().toStdString();
    for (QWidget *c : std::initializer_list<QWidget *>{w->CboMed(), w->LblListeMed(),
                                                       w->CmdEnregistreMedoc(), w->CmdHelp(),
                                                       w->LstLaPro(), w->LblLaPro()})
        EXPECT_TRUE(visible(c)) << c->objectName().toStdString();
    EXPECT_TRUE(fake.prompts.shown.empty()) << "no laboratory is needed here";
}
