// Deleting a laboratory or a doctor by a double click: every row of theirs
// goes, in one transaction, and what must stay stays.
#include "tests/labo/support/PracticeFixture.h"
#include "platform/widgets/Controls.h"
#include "labo/laboratories/LaboratoriesController.h"
#include "labo/doctors/DoctorsController.h"
#include "tests/support/ImmutableFile.h"

#include <QFile>

using namespace labo;
using common::db::Table;
using common::files::Medecin;
using platform::MsgKind;
using platform::visible;

namespace {

// Adds to the practice data, for each of two laboratories and two doctors, one visit, one study
// and one cancelled-visit row, plus two products for ALPHA and one for BIOLAB.
struct Deletions : Practice {
    void SetUp() override {
        Practice::SetUp();
        auto &db = base();
        for (const char *l : {"ALPHA", "BIOLAB"})
            for (const char *m : {"MARTIN", "DUPONT"}) {
                // Each insert's result is ignored, so a failed insert shows only later, as a wrong
                // count.
                db.insert(Table::Visite, {{"Medecin", m}, {"Labo", l}, {"Jour", "03"}, {"Mois", "02"}, {"An", "2027"}});
                db.insert(Table::Etude, {{"Labo", l}, {"Medecin", m}, {"NomEtude", "E"}});
                db.insert(Table::Visite_Tmp, {{"Medecin", m}, {"Labo", l}});
            }
        for (const char *p : {"P1", "P2"})
            db.insert(Table::Produit, {{"Labo", "ALPHA"}, {"Produit", p}});
        db.insert(Table::Produit, {{"Labo", "BIOLAB"}, {"Produit", "P1"}});
    }
    // Counts the rows of a table whose column equals the value, as the database compares it.
    qint64 lines(Table t, const char *column, const QString &valueOf) {
        return count(table(t).where(column, valueOf));
    }
};

TEST_F(Deletions, LaboratoryGoesWithItsAppointmentsRightsAndProducts) {
    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    w->LaboCourant = "ALPHA";
    calls.clear();
    fake.prompts.yes();
    // The deletion runs through the list's double-click handler, after a Yes answer has been
    // queued.
    doubleClick(w->LstL, "ALPHA");

    ASSERT_EQ(fake.prompts.shown.size(), 1u);
    EXPECT_EQ(fake.prompts.shown[0].text, "Supprimer de la liste ALPHA, et supprimer tous ses rendez vous ?");
    EXPECT_TRUE(fake.prompts.shown[0].defaultNo);
    // The key 'alpha ' still matches ALPHA rows under the database's comparison, so zero means
    // every one of them is gone.
    for (Table t : {Table::Labo, Table::Visite, Table::Passage, Table::Produit})
        EXPECT_EQ(lines(t, "Labo", "alpha "), 0) << common::db::tableName(t).toStdString();
    // The laboratory's studies and cancelled visits are kept, and the other laboratory's visits,
    // passages and products are untouched.
    EXPECT_EQ(lines(Table::Etude, "Labo", "ALPHA"), 2);
    EXPECT_EQ(lines(Table::Visite_Tmp, "Labo", "ALPHA"), 2);
    EXPECT_EQ(lines(Table::Visite, "Labo", "BIOLAB"), 2);
    EXPECT_EQ(lines(Table::Passage, "Labo", "BIOLAB"), 2);
    EXPECT_EQ(lines(Table::Produit, "Labo", "BIOLAB"), 1);

    // The list read again, its first laboratory selected.
    EXPECT_EQ(items(w->LstL), (QStringList{"BIOLAB", "ZENITH"}));
    EXPECT_EQ(w->LstL->text(), "BIOLAB");
    EXPECT_EQ(w->Data1.text("Labo"), "BIOLAB");
    EXPECT_EQ(w->Data3.text("Labo"), "BIOLAB");
    EXPECT_EQ(w->LblLaboratoire()->text(), "Notes pour BIOLAB");
    // The list is reloaded first, and the three refreshes come last, in this order.
    EXPECT_EQ(calls.mid(calls.size() - 3),
              (QStringList{"Affiche_RV_Jour_et_Historique", "Affiche_Dates_RV", "Affiche_Agenda"}));
    EXPECT_TRUE(calls.contains("Existe_Etude")); // the press, for the pair left
}

TEST_F(Deletions, LaboratoryDeletionAnsweredNoOrWithoutSelection) {
    // With no laboratory selected, the double click asks nothing.
    controllers->laboratories().LstL_DblClick();
    EXPECT_TRUE(fake.prompts.shown.empty());

    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    // Answered No, the row and all three list items stay.
    fake.prompts.no();
    controllers->laboratories().LstL_DblClick();
    EXPECT_EQ(lines(Table::Labo, "Labo", "ALPHA"), 1);
    EXPECT_EQ(w->LstL->count(), 3);
}

TEST_F(Deletions, LaboratoryDeletionIsAllOrNothing) {
    pickDoctor("MARTIN");
    pickLaboratory("ALPHA");
    // Refusing the delete on Produit alone fails the whole transaction, so every table keeps its
    // ALPHA rows and the list keeps its selection.
    refuseWrites("DELETE", "Produit");
    fake.prompts.yes();
    controllers->laboratories().LstL_DblClick();
    // Two prompts: the question, then the critical error.
    ASSERT_EQ(fake.prompts.shown.size(), 2u);
    EXPECT_TRUE(fake.prompts.shown[1].text.startsWith(
        "Le laboratoire n'a pas pu être supprimé ; rien n'a été modifié.\n"));
    EXPECT_EQ(fake.prompts.shown[1].kind, MsgKind::Critical);
    EXPECT_EQ(lines(Table::Labo, "Labo", "ALPHA"), 1);
    EXPECT_EQ(lines(Table::Visite, "Labo", "ALPHA"), 2);
    EXPECT_EQ(lines(Table::Passage, "Labo", "ALPHA"), 2);
    EXPECT_EQ(lines(Table::Produit, "Labo", "ALPHA"), 2);
    EXPECT_EQ(w->LstL->text(), "ALPHA");
    EXPECT_EQ(w->LstL->count(), 3);
}

TEST_F(Deletions, LastLaboratoryLeavesTheWelcomePanel) {
    pickDoctor("MARTIN");
    pickLaboratory("ZENITH");
    // Each deletion selects the list's first laboratory, so repeating the double click empties the
    // list.
    while (w->LstL->count() > 0) {
        fake.prompts.yes();
        controllers->laboratories().LstL_DblClick();
    }
    EXPECT_EQ(count(table(Table::Labo)), 0);
    // Without laboratories, the tab strip and every frame are hidden and the notes caption is
    // blank.
    EXPECT_FALSE(visible(w->Ts));
    for (platform::Frame *f : w->frame)
        EXPECT_FALSE(visible(f));
    EXPECT_EQ(w->LblLaboratoire()->text(), "");
}

TEST_F(Deletions, DoctorGoesWithHisAppointmentsAndRights) {
    // Written by hand or by the former program: cases and blanks vary.
    common::writeLines(dirs.database(Medecin), {"Martin", "dupont", "Lefèvre", "DUPONT", " dupont"});
    w->LstM->clearItems();
    // The list holds the file's names upper-cased, including the duplicate and the one with a
    // leading blank.
    for (const char *m : {"MARTIN", "DUPONT", "LEFÈVRE", "DUPONT", " DUPONT"})
        w->LstM->addItem(QString::fromUtf8(m));
    pickDoctor("DUPONT");
    pickLaboratory("ALPHA");
    w->MedecinCourant = "DUPONT";
    calls.clear();
    fake.prompts.yes();
    controllers->doctors().LstM_DblClick();

    // Unlike the laboratory's question, the doctor's does not mention appointments.
    EXPECT_EQ(fake.prompts.texts(), QStringList{"Supprimer de la liste DUPONT ?"});
    EXPECT_EQ(lines(Table::Visite, "Medecin", "DUPONT"), 0);
    EXPECT_EQ(lines(Table::Passage, "Medecin", "DUPONT"), 0);
    EXPECT_EQ(lines(Table::Visite, "Medecin", "MARTIN"), 2);
    EXPECT_EQ(lines(Table::Passage, "Medecin", "MARTIN"), 3);
    // The doctor's studies and cancelled visits are kept.
    EXPECT_EQ(lines(Table::Etude, "Medecin", "DUPONT"), 2);
    EXPECT_EQ(lines(Table::Visite_Tmp, "Medecin", "DUPONT"), 2);
    // Every line naming him goes; one that differs by a blank stays.
    EXPECT_EQ(common::readLines(dirs.database(Medecin)), (QStringList{"Martin", "Lefèvre", " dupont"}));
    EXPECT_EQ(w->LstM->count(), 3);
    // Afterwards no doctor is selected, and the current doctor, the control's row and the caption
    // are cleared.
    EXPECT_EQ(w->LstM->listIndex(), -1);
    EXPECT_EQ(w->MedecinCourant, "");
    EXPECT_FALSE(w->Data3.hasCurrent());
    EXPECT_EQ(w->LblMedRV()->text(), "");
    // Only the three refreshes run, in this order.
    EXPECT_EQ(calls, (QStringList{"Affiche_RV_Jour_et_Historique", "Affiche_Dates_RV", "Affiche_Agenda"}));
    EXPECT_TRUE(visible(w->Ts)); // doctors remain

    // No doctor selected: a double click asks nothing.
    fake.prompts.clear();
    // A second double click finds no selection and asks nothing.
    controllers->doctors().LstM_DblClick();
    EXPECT_TRUE(fake.prompts.shown.empty());
}

TEST_F(Deletions, LastDoctorRemovesTheDoctorsFile) {
    pickDoctor("DUPONT");
    pickLaboratory("ALPHA");
    for (const char *m : {"DUPONT", "MARTIN"}) {
        pickDoctor(m);
        fake.prompts.yes();
        doubleClick(w->LstM, m);
    }
    EXPECT_EQ(w->LstM->count(), 0);
    // Deleting the last doctor removes the doctors' file rather than leaving it empty, and no
    // Passage row is left.
    EXPECT_FALSE(QFile::exists(dirs.database(Medecin)));
    EXPECT_EQ(count(table(Table::Passage)), 0);
    EXPECT_FALSE(visible(w->Ts));
    for (platform::Frame *f : w->frame)
        EXPECT_FALSE(visible(f));
}

TEST_F(Deletions, DoctorDeletionIsAllOrNothing) {
    pickDoctor("DUPONT");
    const auto before = common::readLines(dirs.database(Medecin));

    // A refused delete on Passage rolls back the transaction, and the doctors' file stays exactly
    // as read before.
    refuseWrites("DELETE", "Passage");
    fake.prompts.yes();
    controllers->doctors().LstM_DblClick();
    EXPECT_TRUE(fake.prompts.texts().last().startsWith(
        "Le médecin n'a pas pu être supprimé ; rien n'a été modifié.\n"));
    EXPECT_EQ(lines(Table::Visite, "Medecin", "DUPONT"), 2);
    EXPECT_EQ(lines(Table::Passage, "Medecin", "DUPONT"), 3);
    EXPECT_EQ(common::readLines(dirs.database(Medecin)), before);
    EXPECT_EQ(w->LstM->text(), "DUPONT");
}

TEST_F(Deletions, DoctorStaysWhenTheDoctorsFileCannotBeWritten) {
    const ImmutableFile immutable(dirs.database(Medecin)); // reads, but cannot be replaced
    pickDoctor("DUPONT");
    fake.prompts.yes();
    controllers->doctors().LstM_DblClick();
    // The message names the file; the rows are still there, so a failed file write leaves the
    // database unchanged too.
    EXPECT_EQ(fake.prompts.texts().last(), "Le médecin n'a pas pu être supprimé ; rien n'a été modifié.\n"
                                           "Le fichier \"Medecin.ini\" n'a pas pu être écrit.");
    EXPECT_EQ(lines(Table::Visite, "Medecin", "DUPONT"), 2);
    EXPECT_EQ(lines(Table::Passage, "Medecin", "DUPONT"), 3);
    // The list still holds both doctors.
    EXPECT_EQ(w->LstM->count(), 2);
}

} // namespace
