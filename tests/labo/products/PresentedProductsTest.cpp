// The products presented at a visit: the panel opened on today's visit or on
// an earlier one chosen by questions, its list stored into that visit's row
// and read back, and the products of a last visit shown from the list of
// laboratories presenting a product.
#include "tests/labo/products/ProductsFixture.h"
#include "labo/products/PresentedProductsController.h"

#include <QPushButton>

using namespace labo;
using common::db::Table;
using platform::FakePrompts;
using platform::MsgKind;
using platform::visible;

namespace {

// Helpers that write and read Visite rows directly, and check the presented-products panel from
// outside its controller.
struct PresentedProducts : ProductsPage {
    // A visit of ALPHA with MARTIN ("dd/mm/yyyy"), its products as stored (Null by default).
    void visit(const char *date, const QVariant &products = {}, const char *laboratory = "ALPHA") {
        // The date is cut by position, so it must be exactly "dd/mm/yyyy": "16/12/2026" gives Jour
        // "16", Mois "12" and An "2026".
        const QString d = QString::fromLatin1(date);
        ASSERT_TRUE(base().insert(Table::Visite, {{"Medecin", "MARTIN"},
                                                  {"Labo", QString::fromLatin1(laboratory)},
                                                  {"Jour", d.mid(0, 2)},
                                                  {"Mois", d.mid(3, 2)},
                                                  {"An", d.mid(6, 4)},
                                                  {"ProduitsPresentes", products}}));
    }
    // Matches a visit by laboratory and date only, not by doctor, so two laboratories' rows on the
    // same day can be told apart.
    common::db::RecordSource visitRow(const char *date, const char *laboratory = "ALPHA") {
        const QString d = QString::fromLatin1(date);
        return table(Table::Visite).where("Labo", laboratory).where("Jour", d.mid(0, 2)).where("Mois", d.mid(3, 2)).where(
            "An", d.mid(6, 4));
    }
    bool storedIsNull(const char *date) {
        const auto rows = base().select(visitRow(date));
        // A failed select or a missing row also counts as null, so a check that this is false
        // proves the row exists and holds a value.
        return !rows || rows->empty() || rows->isNull(0, 5);
    }
    // Open means the panel is shown, the four controls it covers are hidden, and the caption names
    // the opened visit's date.
    void expectOpen(const QString &date) {
        EXPECT_TRUE(visible(w->FramePP()));
        for (QWidget *c : std::initializer_list<QWidget *>{w->CmdPp(), w->CmdHelp(), w->CboMed(), w->CmdEnregistreMedoc()})
            EXPECT_FALSE(visible(c)) << c->objectName().toStdString();
        EXPECT_EQ(w->LblPp()->text(), "Produits présentés le " + date);
    }
    void expectClosed() {
        EXPECT_FALSE(visible(w->FramePP()));
        // Closed also means the controller holds no opened visit any more.
        EXPECT_FALSE(controllers->presentedProducts().openedVisit());
        for (QWidget *c : std::initializer_list<QWidget *>{w->CmdPp(), w->CmdHelp(), w->CboMed(), w->CmdEnregistreMedoc()})
            EXPECT_TRUE(visible(c)) << c->objectName().toStdString();
    }
};

} // namespace

TEST_F(PresentedProducts, TodaysVisitOpensAtOnceAndItsListIsStoredAndReadBack) {
    // In these tests today is 16/12/2026. The earlier visit's list must not reach today's panel,
    // which starts empty.
    visit("02/12/2026", "SPASFON\n");
    visit("16/12/2026");
    w->CmdPp()->click();
    EXPECT_TRUE(fake.prompts.shown.empty()) << "no question for today's visit";
    expectOpen("16/12/2026");
    EXPECT_EQ(w->LstPP()->count(), 0);
    EXPECT_EQ(w->focusWidget(), static_cast<QWidget *>(w->CmdFoc));

    // While the panel is open, a double click or a right click on the products list adds the name
    // to the panel's list. That list keeps names sorted and accepts duplicates.
    doubleClick(w->LstP(), "SPASFON");
    click(w->LstP(), "DOLIPRANE"); // a click alone lists nothing while the panel is open
    EXPECT_EQ(w->LstLaPro()->count(), 0);
    click(w->LstP(), "DOLIPRANE", Qt::RightButton);
    doubleClick(w->LstP(), "SPASFON"); // twice: listed twice
    EXPECT_EQ(items(w->LstPP()), (QStringList{"DOLIPRANE", "SPASFON", "SPASFON"}));
    // A double click on the panel's list removes one occurrence only.
    doubleClick(w->LstPP(), "SPASFON");
    EXPECT_EQ(items(w->LstPP()), (QStringList{"DOLIPRANE", "SPASFON"}));

    w->CmdQuitEnr()->click();
    expectClosed();
    // Stored as each name followed by a line feed. The earlier visit's row keeps what it had.
    EXPECT_EQ(valueOf(visitRow("16/12/2026"), "ProduitsPresentes"), "DOLIPRANE\nSPASFON\n");
    EXPECT_EQ(valueOf(visitRow("02/12/2026"), "ProduitsPresentes"), "SPASFON\n");

    // Reopening reads the stored text back into the same list.
    w->CmdPp()->click();
    EXPECT_EQ(items(w->LstPP()), (QStringList{"DOLIPRANE", "SPASFON"}));
}

TEST_F(PresentedProducts, EarlierVisitsAreOfferedLatestFirst) {
    // A visit after today, such as 04/01/2027, is never offered.
    visit("05/03/2026");
    visit("20/11/2026");
    visit("14/07/2026", "SPASFON\nDOLIPRANE"); // no final line feed
    visit("04/01/2027");
    const QString appointmentTitle = QStringLiteral("Rendez-vous de ALPHA");
    const QString presentedTitle = QStringLiteral("Produits présentés par ALPHA");

    // The queued answers go to the questions only. The first prompt is a message, so 20/11 gets
    // the no and 14/07 gets the yes.
    fake.prompts.no().yes();
    w->CmdPp()->click();
    ASSERT_EQ(fake.prompts.shown.size(), 3u);
    EXPECT_EQ(fake.prompts.shown[0].text, "Ce laboratoire n'a pas de rendez vous aujourd'hui !");
    EXPECT_EQ(fake.prompts.shown[0].title, appointmentTitle);
    EXPECT_EQ(fake.prompts.shown[1].text, "Produits présentés le 20/11/2026 ?");
    EXPECT_EQ(fake.prompts.shown[1].title, presentedTitle);
    EXPECT_EQ(fake.prompts.shown[2].text, "Produits présentés le 14/07/2026 ?");
    expectOpen("14/07/2026");
    // Text without a final line feed still yields its last name, and the names come back sorted.
    EXPECT_EQ(items(w->LstPP()), (QStringList{"DOLIPRANE", "SPASFON"})) << "the last name kept, in order";

    w->CmdQuitEnr()->click();
    // Written back with a line feed after every name.
    EXPECT_EQ(valueOf(visitRow("14/07/2026"), "ProduitsPresentes"), "DOLIPRANE\nSPASFON\n");

    fake.prompts.clear();
    // When every earlier visit is declined, a message under the appointment title ends the search
    // and the panel stays closed.
    fake.prompts.no().no().no();
    w->CmdPp()->click();
    EXPECT_EQ(fake.prompts.texts(), (QStringList{"Ce laboratoire n'a pas de rendez vous aujourd'hui !",
                                                 "Produits présentés le 20/11/2026 ?",
                                                 "Produits présentés le 14/07/2026 ?",
                                                 "Produits présentés le 05/03/2026 ?",
                                                 "Pas d'autre RV enregistré, antérieur à aujourd'hui (16/12/2026)."}));
    EXPECT_EQ(fake.prompts.last()->title, appointmentTitle);
    expectClosed();
}

TEST_F(PresentedProducts, NoVisitToOpenOn) {
    w->CmdPp()->click();
    // With no visit at all there is one plain message and no question.
    EXPECT_EQ(fake.prompts.texts(), QStringList{"Aucun rendez-vous fixé pour ALPHA"});
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Plain);

    visit("04/01/2027");
    fake.prompts.clear();
    w->CmdPp()->click();
    // A visit that is only after today is reported as no earlier visit rather than offered.
    EXPECT_EQ(fake.prompts.texts(), (QStringList{"Ce laboratoire n'a pas de rendez vous aujourd'hui !",
                                                 "Aucun RV n'est enregistré pour ALPHA\n avant la date "
                                                 "d'aujourd'hui  (16/12/2026) !"}));
    expectClosed();
}

TEST_F(PresentedProducts, AnEmptyListIsStoredAsTheEmptyText) {
    visit("20/11/2026");
    fake.prompts.yes();
    w->CmdPp()->click();
    // A Null list is announced, then the panel opens on an empty list.
    EXPECT_EQ(fake.prompts.last()->text, "Aucun produit présenté n'a été enregistré le 20/11/2026.");
    expectOpen("20/11/2026");
    ASSERT_TRUE(storedIsNull("20/11/2026"));
    w->CmdQuitEnr()->click();
    // Storing an empty list writes the empty text, not Null. Reading it back gives the same
    // message as Null.
    EXPECT_FALSE(storedIsNull("20/11/2026"));
    EXPECT_EQ(valueOf(visitRow("20/11/2026"), "ProduitsPresentes"), "");

    fake.prompts.clear();
    fake.prompts.yes();
    w->CmdPp()->click();
    EXPECT_EQ(fake.prompts.last()->text, "Aucun produit présenté n'a été enregistré le 20/11/2026.");
}

TEST_F(PresentedProducts, StoredIntoTheOpenedVisitsRowAndNoOther) {
    visit("16/12/2026");
    // Same day, other laboratory: this row must keep its Null.
    visit("16/12/2026", {}, "BIOLAB");
    w->CmdPp()->click();
    doubleClick(w->LstP(), "SPASFON");
    fake.prompts.yes();
    // Changing tab while the panel is open asks before storing. A yes stores into ALPHA's row only
    // and closes the panel.
    clickTab(1);
    EXPECT_EQ(fake.prompts.last()->text, "Enregistrer les sélections ?");
    EXPECT_EQ(valueOf(visitRow("16/12/2026"), "ProduitsPresentes"), "SPASFON\n");
    const auto biolab = base().select(visitRow("16/12/2026", "BIOLAB"));
    ASSERT_TRUE(biolab && biolab->size() == 1);
    EXPECT_TRUE(biolab->isNull(0, 5));
    expectClosed();

    // The database refuses: said, and the panel stays open on its list.
    clickTab(2);
    w->CmdPp()->click();
    doubleClick(w->LstP(), "DOLIPRANE");
    // refuseWrites makes updates of Visite fail. The trigger it leaves is dropped below so later
    // writes go through.
    refuseWrites("UPDATE", "Visite");
    fake.prompts.clear();
    w->CmdQuitEnr()->click();
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Critical);
    EXPECT_TRUE(fake.prompts.last()->text.startsWith("Les produits présentés n'ont pas pu être enregistrés."));
    EXPECT_TRUE(visible(w->FramePP()));
    // The list kept after the failure holds the reopened SPASFON plus the added DOLIPRANE.
    EXPECT_EQ(items(w->LstPP()), (QStringList{"DOLIPRANE", "SPASFON"}));
    ASSERT_EQ(sqlite3_exec(base().handle(), "DROP TRIGGER temp.refus_UPDATE_Visite", nullptr, nullptr, nullptr),
              SQLITE_OK);

    // Cancelled meanwhile: said, not silently lost.
    ASSERT_TRUE(base().remove(visitRow("16/12/2026")));
    // The opened visit's row is gone before the store. This gives one critical message naming date
    // and laboratory, and the panel closes instead of staying open.
    fake.prompts.clear();
    w->CmdQuitEnr()->click();
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Critical);
    EXPECT_EQ(fake.prompts.last()->text, "Le rendez-vous du 16/12/2026 de ALPHA n'existe plus : les produits "
                                         "présentés n'ont pas été enregistrés.");
    expectClosed();
}

TEST_F(PresentedProducts, ALongNamedLaboratorysLastVisitShowsItsProducts) {
    const char *oust = "LABORATOIRES PHARMA OUEST"; // 25 characters: cut in the line
    base().insert(Table::Produit, {{"Labo", oust}, {"Produit", "DOLIPRANE"}});
    visit("10/12/2026", "DOLIPRANE\nSPASFON\n", oust);
    pick("DOLIPRANE");
    // The name is cut to fit before the last visit's date, and each line is padded with spaces. A
    // laboratory without a visit shows its name alone.
    EXPECT_EQ(items(w->LstLaPro()), (QStringList{"LABORATOIRES PHARMA 10/12/2026             ",
                                               "BIOLAB                                     ",
                                               "ALPHA                                      "}));
    // Clicking a line without a date shows nothing.
    click(w->LstLaPro(), "ALPHA                                      ");
    EXPECT_TRUE(fake.prompts.shown.empty()) << "no last visit: nothing to show";
    click(w->LstLaPro(), "LABORATOIRES PHARMA 10/12/2026             ");
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.last()->title, "   Produits présentés :");
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Plain);
    // The message gives the full name and the stored text unchanged.
    EXPECT_EQ(fake.prompts.last()->text,
              "Produits présentés le 10/12/2026 par LABORATOIRES PHARMA OUEST\n\nDOLIPRANE\nSPASFON\n");
}
