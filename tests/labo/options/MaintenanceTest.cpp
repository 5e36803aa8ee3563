// The maintenance commands: purging a doctor's year, emptying the cancelled
// appointments, renaming a laboratory, each all or nothing.
#include "tests/labo/support/PracticeFixture.h"
#include "platform/widgets/Controls.h"

#include <QLineEdit>

using namespace labo;
using common::db::Table;
using platform::MsgKind;

namespace {

// Starts each test from the practice fixture plus a full grid of appointments: two laboratories,
// two doctors and two years give 8 rows in Visite (day 03) and 8 in Visite_Tmp (day 04), so each
// doctor-and-year pair holds exactly 2 visits, one per laboratory.
struct MaintenanceCommands : Practice {
    void SetUp() override {
        Practice::SetUp();
        auto &db = base();
        for (const char *l : {"ALPHA", "BIOLAB"})
            for (const char *m : {"MARTIN", "DUPONT"})
                for (const char *year : {"2025", "2026"}) {
                    db.insert(Table::Visite, {{"Medecin", m}, {"Labo", l}, {"Jour", "03"}, {"Mois", "02"}, {"An", year}});
                    db.insert(Table::Visite_Tmp, {{"Medecin", m}, {"Labo", l}, {"Jour", "04"}, {"Mois", "02"}, {"An", year}});
                }
        // One study and one product under ALPHA give the rename of ALPHA a row to move in each of
        // the five tables the rename test checks.
        db.insert(Table::Etude, {{"Labo", "ALPHA"}, {"Medecin", "MARTIN"}, {"NomEtude", "E"}});
        db.insert(Table::Produit, {{"Labo", "ALPHA"}, {"Produit", "P1"}});
        // The study flag on ALPHA and MARTIN's passage row is what the rename test expects to find
        // again under the new name.
        change(passageRow("ALPHA", "MARTIN"), {{"Etude_encours", true}});
    }
    // Counts the rows of a table whose column equals the value, e.g. rows(Table::Visite_Tmp,
    // "Labo", "ALPHA") is 4 with this fixture.
    qint64 rows(Table t, const char *column, const QString &value) { return count(table(t).where(column, value)); }
    qint64 visits(const char *doctor, const char *year) {
        return count(table(Table::Visite).where("Medecin", doctor).where("An", year));
    }
};

TEST_F(MaintenanceCommands, PurgeDeletesOnlyTheDoctorsYear) {
    // No doctor is picked yet, so the command only asks for one and goes no further.
    bar().click(bar().position("keyPurger"));
    EXPECT_EQ(fake.prompts.last()->text, "Purger les rendez vous avec quel médecin ?");
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Plain);

    pickDoctor("MARTIN");
    // Cancelling the year prompt stops the command after that single prompt, so its text, title
    // and default can be read alone.
    calls.clear();
    fake.prompts.clear();
    fake.prompts.cancel();
    bar().click(bar().position("keyPurger"));
    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.shown[0].text, "Effacer tous les rendez-vous avec MARTIN pour l'année choisie ?");
    EXPECT_EQ(fake.prompts.shown[0].title, "Purger la base données");
    EXPECT_EQ(fake.prompts.shown[0].defaultText, "2025") << "last year";

    // The year is given, then No at the confirmation, so MARTIN's two 2025 visits must still be
    // there.
    fake.prompts.answer("2025").no();
    bar().click(bar().position("keyPurger"));
    EXPECT_EQ(fake.prompts.last()->text, "Purger l'année 2025 ?");
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Plain);
    EXPECT_EQ(visits("MARTIN", "2025"), 2);

    fake.prompts.answer("2025").yes();
    bar().click(bar().position("keyPurger"));
    // Only MARTIN's 2025 pair goes: 8 visits become 6, while the 8 cancellations and the passage
    // rows are untouched.
    EXPECT_EQ(visits("MARTIN", "2025"), 0);
    EXPECT_EQ(visits("MARTIN", "2026"), 2);
    EXPECT_EQ(visits("DUPONT", "2025"), 2);
    EXPECT_EQ(count(table(Table::Visite_Tmp)), 8);
    EXPECT_EQ(count(table(Table::Passage)), 6);
    // A successful purge refreshes the day list with its history, the agenda and the appointment
    // dates, in this order.
    EXPECT_EQ(calls, (QStringList{"Affiche_RV_Jour_et_Historique", "Affiche_Agenda", "Affiche_Dates_RV"}));

    // A year without appointments, typed as anything.
    calls.clear();
    // After the purge 2025 has no row for MARTIN, and a text that is no year finds none either;
    // both give the same Information and refresh nothing.
    for (const char *year : {"2025", "deux mille"}) {
        fake.prompts.clear();
        fake.prompts.answer(year).yes();
        bar().click(bar().position("keyPurger"));
        EXPECT_EQ(fake.prompts.last()->text, "Pas de rendez vous pour cette année.");
        EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Information);
    }
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(MaintenanceCommands, PurgesThatFailChangeNothing) {
    pickDoctor("MARTIN");
    // The trigger lets the ALPHA row of 2026 go and refuses the BIOLAB one, so both rows can only
    // remain if the first deletion is undone.
    refuseWrites("DELETE", "Visite", "OLD.Labo = 'BIOLAB'"); // the second row of the year
    fake.prompts.answer("2026").yes();
    bar().click(bar().position("keyPurger"));
    EXPECT_TRUE(fake.prompts.last()->text.startsWith("Les rendez-vous n'ont pas pu être effacés ; rien n'a été modifié.\n"));
    EXPECT_EQ(visits("MARTIN", "2026"), 2);

    // The same partial refusal on the cancelled list: its own message, all 8 rows kept, and the
    // menu item left enabled because nothing was emptied.
    refuseWrites("DELETE", "Visite_Tmp", "OLD.Labo = 'BIOLAB'");
    fake.prompts.yes();
    bar().click(bar().position("keyPurgerRV"));
    EXPECT_TRUE(fake.prompts.last()->text.startsWith(
        "Les rendez-vous annulés n'ont pas pu être effacés ; rien n'a été modifié.\n"));
    EXPECT_EQ(count(table(Table::Visite_Tmp)), 8);
    EXPECT_TRUE(bar().isEnabled(menupos::keyPurgerRV));
}

TEST_F(MaintenanceCommands, CancelledAppointmentsAreEmptiedForEveryDoctor) {
    fake.prompts.no();
    bar().click(bar().position("keyPurgerRV"));
    EXPECT_EQ(fake.prompts.last()->text, "Effacer la liste des rendez-vous annulés ?");
    EXPECT_EQ(count(table(Table::Visite_Tmp)), 8);

    // Emptying removes all 8 cancellations, those of both doctors, and disables the item since
    // nothing is left.
    fake.prompts.yes();
    bar().click(bar().position("keyPurgerRV"));
    EXPECT_EQ(fake.prompts.last()->text, "Les rendez-vous annulés ont été effacés.");
    EXPECT_EQ(count(table(Table::Visite_Tmp)), 0);
    EXPECT_FALSE(bar().isEnabled(menupos::keyPurgerRV));

    // The item is enabled again by hand to reach the empty-table branch, which informs without
    // disabling it.
    bar().setEnabled(menupos::keyPurgerRV, true);
    fake.prompts.yes();
    bar().click(bar().position("keyPurgerRV"));
    EXPECT_EQ(fake.prompts.last()->text, "Aucun rendez-vous annulé n'est a effacer.");
    EXPECT_TRUE(bar().isEnabled(menupos::keyPurgerRV)) << "an empty table leaves the item";
}

TEST_F(MaintenanceCommands, RenameFollowsTheLaboratoryEverywhereButTheCancellations) {
    // With no laboratory selected, an OK-question asks for one and nothing else happens.
    bar().click(bar().position("keyRenomme"));
    EXPECT_EQ(fake.prompts.last()->text, "Quel est le laboratoire à renommer ?");
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::QuestionOk);

    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    // LaboCourant is set so the rename can be seen to clear it; the text typed on the card next
    // must be written with the renamed row.
    w->LaboCourant = "ALPHA";
    QTest::keyClicks(w->Text1(), QStringLiteral("Durand"));
    // An empty or all-blank answer renames nothing; ALPHA is checked still there below.
    for (const char *nothing : {"", "   "}) {
        fake.prompts.answer(nothing);
        bar().click(bar().position("keyRenomme"));
    }
    // Cancelling leaves only the name prompt to inspect, with the old name as its default.
    fake.prompts.cancel();
    bar().click(bar().position("keyRenomme"));
    EXPECT_EQ(fake.prompts.last()->text, "Inscrire le nouveau nom");
    EXPECT_EQ(fake.prompts.last()->title, "Renommer");
    EXPECT_EQ(fake.prompts.last()->defaultText, "ALPHA");
    EXPECT_EQ(rows(Table::Labo, "Labo", "ALPHA"), 1);

    fake.prompts.answer("Oméga pharma");
    bar().click(bar().position("keyRenomme"));
    // The new name is expected in upper case, accented letter included.
    const QString omega = QStringLiteral("OMÉGA PHARMA");
    for (Table t : {Table::Labo, Table::Visite, Table::Passage, Table::Produit, Table::Etude}) {
        EXPECT_EQ(rows(t, "Labo", "ALPHA"), 0) << common::db::tableName(t).toStdString();
        EXPECT_GT(rows(t, "Labo", omega), 0) << common::db::tableName(t).toStdString();
    }
    EXPECT_EQ(valueOf(table(Table::Labo).where("Labo", omega), "Labo"), omega) << "stored in upper case";
    // Visite_Tmp keeps ALPHA on its 4 rows (2 doctors by 2 years), since cancellations are not
    // renamed.
    EXPECT_EQ(rows(Table::Visite_Tmp, "Labo", "ALPHA"), 4);
    EXPECT_EQ(valueOf(table(Table::Labo).where("Labo", omega), "Nom"), "Durand") << "the card's text went with it";
    EXPECT_EQ(valueOf(passageRow(omega, "MARTIN"), "Etude_encours"), "1") << "the study flag kept";
    // The list is reloaded in order with the new name and no selection, the current laboratory
    // cleared and the tabs hidden.
    EXPECT_EQ(items(w->LstL), (QStringList{"BIOLAB", omega, "ZENITH"}));
    EXPECT_EQ(w->LstL->listIndex(), -1);
    EXPECT_TRUE(w->LaboCourant.isEmpty());
    EXPECT_FALSE(w->Data1.hasCurrent()) << "no row kept under the former name";
    EXPECT_FALSE(platform::visible(w->Ts));
}

TEST_F(MaintenanceCommands, RenameRefusesANameAlreadyListedAndIsAllOrNothing) {
    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    // "biolab " differs from BIOLAB only in case and a trailing blank, yet counts as listed: a
    // Critical refusal, and the card keeps ALPHA with MARTIN.
    fake.prompts.answer("biolab ");
    bar().click(bar().position("keyRenomme"));
    EXPECT_EQ(fake.prompts.last()->text, "Nom déjà présent dans la liste !");
    EXPECT_EQ(fake.prompts.last()->kind, MsgKind::Critical);
    EXPECT_EQ(rows(Table::Labo, "Labo", "ALPHA"), 1);
    EXPECT_EQ(w->LstL->text(), "ALPHA");
    EXPECT_EQ(w->Data3.text("Medecin"), "MARTIN") << "the card keeps its pair";

    // The last table refuses: the ones before go back as they were.
    refuseWrites("UPDATE", "Etude");
    fake.prompts.answer("Oméga");
    bar().click(bar().position("keyRenomme"));
    EXPECT_TRUE(fake.prompts.last()->text.startsWith("Le laboratoire n'a pas pu être renommé ; rien n'a été modifié.\n"));
    for (Table t : {Table::Labo, Table::Visite, Table::Passage, Table::Produit, Table::Etude})
        EXPECT_EQ(rows(t, "Labo", QStringLiteral("OMÉGA")), 0) << common::db::tableName(t).toStdString();
    EXPECT_EQ(items(w->LstL), (QStringList{"ALPHA", "BIOLAB", "ZENITH"}));

    // Its own name in other letters is no duplicate.
    sqlite3_exec(base().handle(), "DROP TRIGGER temp.refus_UPDATE_Etude", nullptr, nullptr, nullptr);
    // Renaming to the same name in lower case is upper-cased back to ALPHA, leaving one row and
    // the same list.
    fake.prompts.answer("alpha");
    bar().click(bar().position("keyRenomme"));
    EXPECT_EQ(rows(Table::Labo, "Labo", "ALPHA"), 1);
    EXPECT_EQ(items(w->LstL), (QStringList{"ALPHA", "BIOLAB", "ZENITH"}));
}

// Rows of the new name whose laboratory is gone (a file made before the
// keys, a merge of old): the keys refuse the rename onto them, which says
// so and changes nothing.
TEST_F(MaintenanceCommands, RenameOntoRowsLeftOfTheNewNameIsRefusedWhole) {
    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    const QString omega = QStringLiteral("OMÉGA");
    // Each case plants one row that would repeat a key once ALPHA's rows take the new name;
    // "martin", "oméga " and "p1" differ only in case or a trailing blank, and the test still
    // expects the keys to treat them as equal.
    const struct {
        Table table;
        common::db::Fields row; // repeats a key of ALPHA's rows under the new name
        QString says;
    } cases[] = {
        {Table::Passage, {{"Labo", omega}, {"Medecin", "martin"}}, "Des droits de visite de OMÉGA"},
        {Table::Visite, {{"Medecin", "MARTIN"}, {"Labo", "oméga "}, {"Jour", "03"}, {"Mois", "02"}, {"An", "2026"}},
         "Des rendez-vous de OMÉGA"},
        {Table::Produit, {{"Labo", omega}, {"Produit", "p1"}}, "Des produits de OMÉGA"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(common::db::tableName(c.table).toStdString());
        // The leftover row is written straight to the base, not through the program's commands.
        const auto left = base().insert(c.table, c.row);
        ASSERT_TRUE(left);
        fake.prompts.clear();
        fake.prompts.answer("Oméga");
        bar().click(bar().position("keyRenomme"));
        // Two prompts are expected: the name question, then the refusal naming what is still
        // stored under the new name.
        ASSERT_EQ(fake.prompts.shown.size(), 2u);
        EXPECT_EQ(fake.prompts.shown[1].text, QStringLiteral("Le laboratoire n'a pas pu être renommé ; rien n'a été "
                                                             "modifié.\n") +
                                                  c.says + QStringLiteral(" sont encore enregistrés dans la base de "
                                                                          "données."));
        EXPECT_EQ(fake.prompts.shown[1].kind, MsgKind::Critical);
        // Only the planted row carries the new name, in its own table; every other table has none,
        // and ALPHA's row is intact.
        for (Table t : {Table::Labo, Table::Visite, Table::Passage, Table::Produit, Table::Etude})
            EXPECT_EQ(rows(t, "Labo", omega), t == c.table ? 1 : 0) << common::db::tableName(t).toStdString();
        EXPECT_EQ(rows(Table::Labo, "Labo", "ALPHA"), 1);
        EXPECT_EQ(items(w->LstL), (QStringList{"ALPHA", "BIOLAB", "ZENITH"}));
        // The planted row is removed so the next case starts with no leftover.
        ASSERT_TRUE(base().remove(table(c.table).where("Labo", omega)));
    }
}

} // namespace
