// The medication list and the products of a laboratory on the products page:
// picking, adding and deleting medications, adding, deleting and commenting
// a laboratory's products.
#include "tests/labo/products/ProductsFixture.h"
#include "labo/products/MedicationsController.h"
#include "labo/shell/TabPagesController.h"

#include <QDir>
#include <QFile>
#include <functional>

using namespace labo;
using platform::FakePrompts;
using platform::MsgKind;
using platform::visible;

namespace {

using Medications = ProductsPage;
using LaboratoryProducts = ProductsPage;

} // namespace

TEST_F(Medications, EmptyingTheTextRightAfterAPickAsksToDeleteIt) {
    pick("ASPIRINE");
    EXPECT_EQ(w->MedSelectionne, "ASPIRINE");
    EXPECT_EQ(w->LblLaPro()->text(), "Laboratoire(s) présentant ASPIRINE");
    EXPECT_EQ(w->LstP()->listIndex(), -1);

    fake.prompts.no();
    key(Qt::Key_Delete);
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.last()->text, "Supprimer ASPIRINE de la liste ?");
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Plain);
    EXPECT_EQ(w->CboMed()->text(), "");
    EXPECT_EQ(w->CboMed()->count(), 3) << "No changes nothing";
    EXPECT_EQ(readBytes(medoc()), "Aspirine\r\nDoliprane\r\nspasfon\r\n");

    // Another workstation added a line meanwhile, and one in other letters.
    writeBytes(medoc(), "Aspirine\r\nDoliprane\r\nspasfon\r\nZyrtec\r\naspirine\r\n");
    pick("DOLIPRANE");
    pick("ASPIRINE");
    fake.prompts.yes();
    key(Qt::Key_Backspace);
    EXPECT_EQ(comboEntries(), (QStringList{"DOLIPRANE", "SPASFON"}));
    EXPECT_EQ(w->LblListeMed()->text(), "2 médicaments listés");
    EXPECT_EQ(readBytes(medoc()), "Doliprane\r\nspasfon\r\nZyrtec\r\n");
    EXPECT_EQ(w->LblLaPro()->text(), "");
    EXPECT_EQ(w->LstLaPro()->count(), 0);
}

TEST_F(Medications, OnlyTheUsersEditRightAfterAPickAsks) {
    // Typing first disarms the question.
    pick("DOLIPRANE");
    key(Qt::Key_End);
    type("x");
    w->CboMed()->editor()->selectAll();
    key(Qt::Key_Delete);
    // The program emptying the text or clearing the pick never asks.
    pick("DOLIPRANE");
    w->CboMed()->setText({});
    pick("SPASFON");
    controllers->tabPages().clearMedicationChoice();
    EXPECT_EQ(w->CboMed()->text(), "");
    pick("SPASFON");
    w->Ts->select(1);
    w->Ts->select(2);
    pickLaboratory("BIOLAB");
    EXPECT_TRUE(fake.prompts.shown.empty()) << fake.prompts.texts().join(" | ").toStdString();
    EXPECT_EQ(w->CboMed()->count(), 3);
}

TEST_F(Medications, AddingANameWritesTheFileFirst) {
    // Listed already, in other letters: refused, nothing written.
    w->CboMed()->editor()->setFocus();
    type("doliprane");
    w->CmdEnregistreMedoc()->click();
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.last()->text, "Produit déjà enregistré !");
    EXPECT_EQ(w->CboMed()->text(), "");
    EXPECT_EQ(readBytes(medoc()), "Aspirine\r\nDoliprane\r\nspasfon\r\n");

    // A laboratory selected: the list, the file and the laboratory's products.
    type("Titané");
    w->CmdEnregistreMedoc()->click();
    EXPECT_EQ(comboEntries(), (QStringList{"ASPIRINE", "DOLIPRANE", "SPASFON", "TITANÉ"}));
    EXPECT_EQ(readBytes(medoc()), "Aspirine\r\nDoliprane\r\nspasfon\r\nTitané\r\n");
    EXPECT_EQ(w->LblListeMed()->text(), "4 médicaments listés");
    EXPECT_EQ(productsIn("ALPHA"), (QStringList{"DOLIPRANE", "SPASFON", "TITANÉ"}));
    EXPECT_EQ(w->LstP()->text(), "TITANÉ");
    EXPECT_EQ(w->LblLaPro()->text(), "Laboratoire(s) présentant TITANÉ");
    EXPECT_EQ(items(w->LstLaPro()), QStringList{"ALPHA                                      "});
    EXPECT_TRUE(w->TxtCom()->isEnabled());
    EXPECT_EQ(w->focusWidget(), static_cast<QWidget *>(w->TxtCom()));
    EXPECT_EQ(w->CboMed()->text(), "");

    // The file cannot be written: neither the list nor the count change.
    ASSERT_TRUE(QFile::remove(medoc()));
    ASSERT_TRUE(QDir().mkdir(medoc()));
    type("Zyrtec");
    w->CmdEnregistreMedoc()->click();
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Critical);
    EXPECT_TRUE(fake.prompts.last()->text.startsWith("Le fichier \"Medoc.txt\" n'a pas pu être écrit"));
    EXPECT_EQ(w->CboMed()->count(), 4);
    EXPECT_EQ(w->LblListeMed()->text(), "4 médicaments listés");
    EXPECT_EQ(productsIn("ALPHA"), (QStringList{"DOLIPRANE", "SPASFON", "TITANÉ"}));

    // Nor can it be read for a deletion.
    pick("SPASFON");
    fake.prompts.yes();
    key(Qt::Key_Delete);
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Critical);
    EXPECT_EQ(w->CboMed()->count(), 4);
}

TEST_F(Medications, TheMedicationListViewChangesTheListAndTheFileOnly) {
    w->menuCommands.dispatch(QStringLiteral("keyListeMedicaments"));
    ASSERT_FALSE(visible(w->Ts));
    w->CboMed()->editor()->setFocus();
    type("Zyrtec");
    w->CmdEnregistreMedoc()->click();
    EXPECT_TRUE(comboEntries().contains("ZYRTEC"));
    EXPECT_EQ(readBytes(medoc()), "Aspirine\r\nDoliprane\r\nspasfon\r\nZyrtec\r\n");
    EXPECT_EQ(count(table(common::db::Table::Produit).where("Produit", "ZYRTEC")), 0);
    doubleClickMedication("DOLIPRANE");
    EXPECT_EQ(count(table(common::db::Table::Produit)), 3) << "no laboratory in this view";
    EXPECT_EQ(items(w->LstLaPro()).size(), 2) << "the laboratories presenting the pick are listed";
    EXPECT_TRUE(fake.prompts.shown.empty());
}

TEST_F(LaboratoryProducts, ListedAddedOnceAndDeleted) {
    EXPECT_EQ(items(w->LstP()), (QStringList{"DOLIPRANE", "SPASFON"}));
    EXPECT_FALSE(w->TxtCom()->isEnabled());
    EXPECT_EQ(w->Lblp()->text(), "");

    // Already there: refused, and the combo's text goes without the deletion question.
    doubleClickMedication("DOLIPRANE");
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.last()->text, "Produit déjà sélectionné !");
    EXPECT_EQ(w->CboMed()->text(), "");
    EXPECT_EQ(w->CboMed()->listIndex(), -1) << "the pick goes with its text";
    w->LblLaPro()->setText({});
    pick("DOLIPRANE"); // so picking it again is a pick
    EXPECT_EQ(w->LblLaPro()->text(), "Laboratoire(s) présentant DOLIPRANE");
    // Added meanwhile by another workstation: the same words, and the list shows it as stored.
    base().insert(common::db::Table::Produit, {{"Labo", "ALPHA"}, {"Produit", "Aspirine"}});
    doubleClickMedication("ASPIRINE");
    EXPECT_EQ(fake.prompts.last()->text, "Produit déjà sélectionné !");
    EXPECT_EQ(items(w->LstP()), (QStringList{"Aspirine", "DOLIPRANE", "SPASFON"}));
    EXPECT_EQ(productsIn("ALPHA"), (QStringList{"Aspirine", "DOLIPRANE", "SPASFON"}));

    // Deletion by a right press: none selected, then No, then Yes.
    fake.prompts.clear();
    w->LstP()->setListIndex(-1);
    click(w->LstP(), "SPASFON", Qt::RightButton);
    EXPECT_EQ(fake.prompts.last()->text, "Supprimer quel produit ?");
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::QuestionOk);
    click(w->LstP(), "SPASFON");
    w->CboMed()->setText(QStringLiteral("DOLI"));
    fake.prompts.no();
    click(w->LstP(), "SPASFON", Qt::RightButton);
    EXPECT_EQ(fake.prompts.last()->text, "Supprimer SPASFON de chez ALPHA ?");
    EXPECT_EQ(productsIn("ALPHA").size(), 3);
    EXPECT_EQ(w->CboMed()->text(), "") << "emptied on No as on Yes";
    fake.prompts.yes();
    doubleClick(w->LstP(), "SPASFON");
    EXPECT_EQ(productsIn("ALPHA"), (QStringList{"Aspirine", "DOLIPRANE"}));
    EXPECT_EQ(items(w->LstP()), (QStringList{"Aspirine", "DOLIPRANE"}));
    EXPECT_FALSE(w->TxtCom()->isEnabled());
    EXPECT_EQ(w->LstLaPro()->count(), 0);
    EXPECT_TRUE(comboEntries().contains("SPASFON")) << "the medication stays listed";
}

TEST_F(LaboratoryProducts, ACommentIsSharedByTheLaboratoriesPresentingTheProduct) {
    pickLaboratory("BIOLAB");
    click(w->LstP(), "DOLIPRANE");
    EXPECT_EQ(w->Lblp()->text(), "DOLIPRANE");
    EXPECT_EQ(w->LblCom()->text(), "Commentaires sur DOLIPRANE");
    EXPECT_EQ(items(w->LstLaPro()).size(), 2);
    ASSERT_TRUE(w->TxtCom()->isEnabled());
    QTest::keyClicks(w->TxtCom(), "Sirop pour enfants");

    pickLaboratory("ALPHA"); // leaving the row writes the comment
    EXPECT_EQ(valueOf(productRows("ALPHA").where("Produit", "DOLIPRANE"), "Infos"), "Sirop pour enfants")
        << "the first row of the product";
    EXPECT_EQ(valueOf(productRows("BIOLAB").where("Produit", "DOLIPRANE"), "Infos"), "");
    click(w->LstP(), "DOLIPRANE");
    EXPECT_EQ(w->TxtCom()->toPlainText(), "Sirop pour enfants");

    // A medication no laboratory has: no row behind the comment box.
    pick("ASPIRINE");
    EXPECT_EQ(w->LstLaPro()->count(), 0);
    EXPECT_EQ(w->LblLaPro()->text(), "Laboratoire(s) présentant ASPIRINE");
    EXPECT_FALSE(w->TxtCom()->isEnabled());
    EXPECT_EQ(w->TxtCom()->toPlainText(), "");
}

// The laboratory's products after a refusal: the list shows the laboratory's
// rows once, as the table's key finds them, and the comment box either
// stands on a row of the product or takes nothing, so nothing typed in it
// is lost without a word.
TEST_F(LaboratoryProducts, AfterARefusalTheListAndTheCommentBoxShowTheRows) {
    const struct {
        const char *what;
        QString typed;
        std::function<void()> meanwhile;
        QString says; // how the message begins
        QStringList listed;
        bool box; // usable
    } cases[] = {
        {"listed with a blank after it", QStringLiteral("Doliprane "), [] {},
         QStringLiteral("Produit déjà sélectionné !"), {"DOLIPRANE"}, true},
        {"added meanwhile on another workstation", QStringLiteral("spasfon "),
         [this] {
             auto other = common::db::Database::open(databaseDir()).db;
             ASSERT_TRUE(other.insert(common::db::Table::Produit, {{"Labo", "BIOLAB"}, {"Produit", "SPASFON"}}));
         },
         QStringLiteral("Produit déjà sélectionné !"), {"DOLIPRANE", "SPASFON"}, true},
        {"refused by the database", QStringLiteral("SPASFON"), [this] { refuseWrites("INSERT", "Produit"); },
         QStringLiteral("Le produit n'a pas pu être ajouté à BIOLAB ; rien n'a été modifié."), {"DOLIPRANE"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        pickLaboratory("BIOLAB");
        base().remove(productRows("BIOLAB").where("Produit", "SPASFON"));
        change(table(common::db::Table::Produit), {{"Infos", QString()}});
        pickLaboratory("ALPHA");
        pickLaboratory("BIOLAB");
        pick("SPASFON"); // ALPHA's: the box stands on its row
        ASSERT_TRUE(w->TxtCom()->isEnabled());
        c.meanwhile();
        fake.prompts.clear();
        w->CboMed()->setText(c.typed);
        controllers->products().CboMed_DblClick();
        ASSERT_EQ(fake.prompts.shown.size(), 1u);
        EXPECT_TRUE(fake.prompts.last()->text.startsWith(c.says)) << fake.prompts.last()->text.toStdString();
        EXPECT_EQ(items(w->LstP()), c.listed);
        EXPECT_EQ(productsIn("BIOLAB"), c.listed);
        EXPECT_EQ(w->TxtCom()->isEnabled(), c.box);
        if (!c.box)
            continue;
        QTest::keyClicks(w->TxtCom(), "Note");
        pickLaboratory("ALPHA"); // leaving the row writes the comment
        EXPECT_EQ(count(table(common::db::Table::Produit).where("Infos", "Note")), 1);
        EXPECT_EQ(fake.prompts.shown.size(), 1u) << "nothing said of the comment";
    }
}

// A damaged file on the products page: each read says so and points to the
// repair, and no product is added past a look for it that failed.
TEST_F(LaboratoryProducts, ADamagedFileIsSaidAndNothingIsAddedPastAFailedLook) {
    const auto said = [&](const QString &begins) {
        ASSERT_FALSE(fake.prompts.shown.empty());
        const QString &text = fake.prompts.last()->text;
        EXPECT_TRUE(text.startsWith(begins)) << text.toStdString();
        EXPECT_TRUE(pointsToTheRepair(text)) << text.toStdString();
        EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Critical);
        fake.prompts.clear();
    };
    base().insert(common::db::Table::Visite,
                  {{"Medecin", "MARTIN"}, {"Labo", "ALPHA"}, {"Jour", "02"}, {"Mois", "01"}, {"An", "2003"}});
    damage(common::db::Table::Visite);
    pick("DOLIPRANE");
    said(QStringLiteral("Les laboratoires présentant DOLIPRANE n'ont pas pu être lus."));
    EXPECT_EQ(w->LstLaPro()->count(), 0) << "no laboratory shown as never seen";

    damage(common::db::Table::Produit);
    pickLaboratory("BIOLAB");
    said(QStringLiteral("Les produits de BIOLAB n'ont pas pu être lus."));
    EXPECT_EQ(w->LstP()->count(), 0);
    doubleClickMedication("ASPIRINE");
    said(QStringLiteral("Le produit n'a pas pu être ajouté à BIOLAB ; rien n'a été modifié.\n"));
    EXPECT_EQ(w->LstP()->count(), 0);
}
