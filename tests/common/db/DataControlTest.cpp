/*
 * Tests DataControl, which binds BoundField widgets to the current row of a RecordSource, writes
 * only the fields edited there back into that same row when the row is left, and reports conflicts
 * and failed writes through handlers. Most tests build a TwoLaboratories fixture holding ALPHA and
 * BETA, then open a source, type through bound fields, leave the row, and read the file back with
 * raw SQL to see what was stored. A second Database on the same path stands for another
 * workstation writing meanwhile. The last tests check Database::scan and the change stamp that
 * moves with writes from any connection.
 */
#include "tests/common/db/DbFixture.h"
#include "common/db/DataControl.h"
#include "tests/support/PageMap.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sqlite3.h>

using namespace common::db;

namespace {

// The tests pass names such as "alpha " or "beta" here and still reach ALPHA and BETA, so they
// rely on the filter ignoring case and trailing spaces.
RecordSource laboNamed(const QString &name) {
    return RecordSource(Table::Labo).where(u"Labo", name);
}

// Each test builds its own instance, so no test sees rows left by another; a and b keep the rowids
// that addLabo returned for ALPHA and BETA.
struct TwoLaboratories : TestDb {
    TwoLaboratories() {
        a = addLabo(QStringLiteral("ALPHA"), QStringLiteral("Anne"));
        b = addLabo(QStringLiteral("BETA"), QStringLiteral("Bruno"));
    }
    // A NULL cell reads as an invalid QVariant, as the GAMMA check in ViewingStoresNothing relies
    // on.
    QVariant column(qint64 rowid, const char *column) const {
        return raw(QStringLiteral("SELECT \"%1\" FROM \"Labo\" WHERE rowid = %2").arg(QLatin1String(column)).arg(rowid));
    }
    // sqlite3_total_changes counts the rows this connection has changed since it opened, so an
    // unchanged count across a block proves the block wrote nothing.
    int changes() const { return sqlite3_total_changes(db.handle()); }
    qint64 a, b;
};

} // namespace

// The edits must land in ALPHA's row whichever way the row is left, including when the connection
// itself closes under the control.
TEST(DataControl, TypingThenLeavingTheRowStoresIntoTheRowShown) {
    // Every way of leaving the row writes the change into the first row.
    const std::pair<const char *, std::function<void(DataControl &, TestDb &)>> leaves[] = {
        {"re-pointed", [](DataControl &c, TestDb &) { c.open(laboNamed(QStringLiteral("beta"))); }},
        {"refreshed", [](DataControl &c, TestDb &) { c.refresh(); }},
        {"closed", [](DataControl &c, TestDb &) { c.close(); }},
        {"connection closed", [](DataControl &, TestDb &t) { t.db.close(); }},
    };
    // Each way of leaving gets a fresh fixture, so one case's stored edit cannot make the next
    // case pass.
    for (const auto &[name, leave] : leaves) {
        SCOPED_TRACE(name);
        TwoLaboratories t;
        DataControl data1(t.db);
        BoundField representative(data1, u"Nom"), child(data1, u"Enfant");
        ASSERT_TRUE(data1.open(laboNamed(QStringLiteral("alpha "))));
        EXPECT_EQ(representative.text(), QStringLiteral("Anne"));
        representative.setText(QStringLiteral("Annie"));
        // A yes/no field is stored as the integer 1, and BETA's untouched Enfant must still read
        // 0.
        child.setYes(true);
        leave(data1, t);
        // Only the "connection closed" case leaves t.db shut, so it is reopened before the rows
        // are read back.
        if (!t.db.isOpen())
            t.db = Database::open(t.path).db;
        EXPECT_EQ(t.column(t.a, "Nom"), QVariant(QStringLiteral("Annie")));
        EXPECT_EQ(t.column(t.a, "Enfant"), QVariant(qint64(1)));
        EXPECT_EQ(t.column(t.b, "Nom"), QVariant(QStringLiteral("Bruno")));
        EXPECT_EQ(t.column(t.b, "Enfant"), QVariant(qint64(0)));
    }
}

// Leaving a row stores its edits and then shows the new row with no pending change; the listener
// counts each time the field is refreshed.
TEST(DataControl, ShowsTheNewRowAfterLeaving) {
    TwoLaboratories t;
    DataControl data1(t.db);
    BoundField representative(data1, u"Nom");
    int shown = 0;
    representative.setListener([&] { ++shown; });
    data1.open(laboNamed(QStringLiteral("ALPHA")));
    representative.setText(QStringLiteral("Annie"));
    data1.open(laboNamed(QStringLiteral("BETA")));
    EXPECT_EQ(representative.text(), QStringLiteral("Bruno"));
    // The edit went into ALPHA, so BETA must not inherit a changed flag.
    EXPECT_FALSE(representative.isChanged());
    // The listener ran three times between the first open and the move to BETA.
    EXPECT_EQ(shown, 3);
    // Back on the first row: it shows what was stored.
    data1.open(laboNamed(QStringLiteral("ALPHA")));
    EXPECT_EQ(representative.text(), QStringLiteral("Annie"));
    EXPECT_EQ(data1.text(u"Nom"), QStringLiteral("Annie"));
}

// Opening, walking and re-pointing a card bound to every Labo column must leave the change counter
// where it was.
TEST(DataControl, ViewingStoresNothing) {
    TwoLaboratories t;
    t.addLabo(QStringLiteral("GAMMA")); // every other column Null
    DataControl data1(t.db);
    std::vector<std::unique_ptr<BoundField>> card;
    // The order fixes the indexes used below: card[1] is Nom and card[11] is Enfant.
    for (const char *c : {"Labo", "Nom", "Tel", "TelP", "CommuneVM", "Adresse", "Laboratoire", "Url", "Email",
                          "Mdp", "Budget", "Enfant", "Marie"})
        card.push_back(std::make_unique<BoundField>(data1, QLatin1String(c)));
    const int before = t.changes();
    for (const char *name : {"ALPHA", "GAMMA", "BETA", "GAMMA"})
        data1.open(laboNamed(QLatin1String(name)));
    data1.open(RecordSource(Table::Labo));
    for (data1.moveFirst(); !data1.eof(); data1.moveNext()) {
    }
    // The program setting a field to what it already shows is no change either.
    data1.open(laboNamed(QStringLiteral("GAMMA")));
    // Nom is NULL in GAMMA, so an empty text equals what is shown; Enfant is also NULL, and false
    // is treated as no change either.
    card[1]->setText(QString());
    card[11]->setYes(false);
    data1.close();
    EXPECT_EQ(t.changes(), before);
    // Nom is still NULL rather than an empty string, so the empty text was not written.
    EXPECT_FALSE(t.raw(QStringLiteral("SELECT \"Nom\" FROM \"Labo\" WHERE \"Labo\" = 'GAMMA'")).isValid());
}

// A whole-table source starts before its first row, so bound fields show empty text until the
// first move.
TEST(DataControl, WholeTableHasNoCurrentRowUntilMoved) {
    TwoLaboratories t;
    DataControl data1(t.db, RecordSource(Table::Labo));
    BoundField representative(data1, u"Nom");
    const int before = t.changes();
    ASSERT_TRUE(data1.refresh());
    EXPECT_FALSE(data1.hasCurrent());
    EXPECT_FALSE(representative.hasRow());
    EXPECT_EQ(representative.text(), QString());
    EXPECT_EQ(data1.text(u"Nom"), QString());
    // Text typed with no current row has nowhere to go, so the refresh and close that follow leave
    // the count unchanged.
    representative.setText(QStringLiteral("tapé sans ligne"));
    data1.refresh();
    data1.close();
    EXPECT_EQ(t.changes(), before);
    // Moved, it shows rows; walked past the end, it shows nothing again.
    data1.refresh();
    ASSERT_TRUE(data1.moveFirst());
    EXPECT_EQ(representative.text(), QStringLiteral("Anne"));
    // Two rows: the first move put the control on ALPHA, this one on BETA, and the next move fails
    // and sets eof.
    data1.moveNext();
    EXPECT_FALSE(data1.moveNext());
    EXPECT_TRUE(data1.eof());
    EXPECT_FALSE(representative.hasRow());
}

// The write-back updates only the edited columns, so a telephone set meanwhile by another write
// survives the stored name.
TEST(DataControl, WritesOnlyTheChangedFieldsIntoThatRow) {
    TwoLaboratories t;
    DataControl data1(t.db);
    BoundField representative(data1, u"Nom"), phone(data1, u"Tel");
    data1.open(laboNamed(QStringLiteral("ALPHA")));
    representative.setText(QStringLiteral("Annie"));
    // Meanwhile another procedure sets its telephone.
    t.db.update(laboNamed(QStringLiteral("ALPHA")), {{QStringLiteral("Tel"), QStringLiteral("01")}});
    EXPECT_TRUE(data1.open(laboNamed(QStringLiteral("BETA"))));
    EXPECT_EQ(t.column(t.a, "Nom"), QVariant(QStringLiteral("Annie")));
    EXPECT_EQ(t.column(t.a, "Tel"), QVariant(QStringLiteral("01")));
}

// Two workstations on one file: this one's card shows BETA, the last row,
// and has its representative and telephone changed; the other workstation
// changes the file meanwhile. The edits go into BETA's row as it was read,
// or are refused, or asked about; never written over unseen.
TEST(DataControl, AWriteBackMeetsWhatAnotherWorkstationDidMeanwhile) {
    using Cause = WriteBackFailure::Cause;
    // Stands for the other workstation's edit of BETA, made through whichever connection the case
    // passes.
    const auto set = [](Database &db, const Fields &f) { ASSERT_TRUE(db.update(laboNamed("BETA"), f)); };
    struct Case {
        const char *name;
        std::function<void(Database &)> meanwhile;
        // With no answer the question handler is never installed, and the conflict goes to the
        // write-back handler instead.
        std::optional<bool> answer; // the question's; none: nobody to ask
        QStringList asked;          // columns the question names
        std::optional<Cause> told;  // handed to the write-back handler
        QString representative, phone, address;  // then in the row numbered as BETA was
    };
    const Case cases[] = {
        {"deleted", [](Database &db) { db.remove(laboNamed("BETA")); }, true, {}, Cause::Gone, "<none>", "<none>",
         "<none>"},
        {"deleted, and a new laboratory took its number",
         [](Database &db) {
             // SQLite may give the freed rowid to the next insert, so GAMMA can sit at BETA's
             // number; the write-back must see the row as a different one and refuse.
             db.remove(laboNamed("BETA"));
             db.insert(Table::Labo, {{"Labo", "GAMMA"}, {"Nom", "Gaston"}});
         },
         true, {}, Cause::Gone, "Gaston", "", ""},
        {"renamed", [&](Database &db) { set(db, {{"Labo", "BETA 2"}}); }, true, {}, Cause::Gone, "Bruno", "", ""},
        {"the representative changed, answered Oui",
         [&](Database &db) { set(db, {{"Nom", "Bruno L."}, {"Adresse", "Lyon"}}); },
         true, {"Nom"}, {}, "Bruno-Marc", "01 02 03 04 05", "Lyon"},
        {"the representative changed, answered Non",
         [&](Database &db) { set(db, {{"Nom", "Bruno L."}, {"Adresse", "Lyon"}}); },
         false, {"Nom"}, {}, "Bruno L.", "01 02 03 04 05", "Lyon"},
        {"the representative changed, nobody to ask", [&](Database &db) { set(db, {{"Nom", "Bruno L."}}); },
         {}, {}, Cause::ChangedElsewhere, "Bruno L.", "01 02 03 04 05", ""},
        {"the representative changed to this one's value", [&](Database &db) { set(db, {{"Nom", "Bruno-Marc"}}); },
         true, {}, {}, "Bruno-Marc", "01 02 03 04 05", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TwoLaboratories t;
        // A second connection on the same file plays the other workstation.
        Database other = Database::open(t.path).db;
        DataControl data1(t.db);
        BoundField representative(data1, u"Nom"), phone(data1, u"Tel");
        std::vector<WriteBackFailure> asked, told;
        data1.setWriteBackFailed([&](const WriteBackFailure &f) { told.push_back(f); });
        if (c.answer)
            data1.setChangedElsewhere([&](const WriteBackFailure &f) {
                asked.push_back(f);
                return *c.answer;
            });
        ASSERT_TRUE(data1.open(laboNamed("BETA")));
        representative.setText(QStringLiteral("Bruno-Marc"));
        phone.setText(QStringLiteral("01 02 03 04 05"));
        // The other workstation acts after this one has read BETA and typed, and before this one
        // leaves the row.
        c.meanwhile(other);

        // Leaving BETA is what starts the write-back being tested.
        data1.open(laboNamed("ALPHA"));
        // Only a column edited on both sides with different values is asked about; Adresse,
        // changed only by the other side, never appears in the question.
        EXPECT_EQ(asked.size(), c.asked.isEmpty() ? 0u : 1u);
        if (!asked.empty()) {
            EXPECT_EQ(asked[0].columns, c.asked);
            EXPECT_EQ(asked[0].text(u"Labo"), "BETA") << "the row as read names it";
            // stored is what the other side wrote, values is what this one typed, for the same
            // listed columns.
            EXPECT_EQ(asked[0].stored, std::vector<QVariant>{QStringLiteral("Bruno L.")});
            EXPECT_EQ(asked[0].values, std::vector<QVariant>{QStringLiteral("Bruno-Marc")});
        }
        EXPECT_EQ(told.size(), c.told ? 1u : 0u);
        if (c.told && !told.empty()) {
            EXPECT_EQ(told[0].cause, *c.told);
            EXPECT_EQ(told[0].text(u"Labo"), "BETA");
            // When the row is gone every local edit is lost (Nom and Tel); when it changed
            // elsewhere only the disputed Nom is held back and Tel is still written.
            const QStringList lost = *c.told == Cause::Gone ? QStringList{"Nom", "Tel"} : QStringList{"Nom"};
            EXPECT_EQ(told[0].columns, lost);
        }
        // column gives the same empty text for a NULL cell and a missing row, so the row count
        // tells the two apart.
        const auto text = [&](const char *column) {
            const QVariant v = t.column(t.b, column);
            return t.raw(QStringLiteral("SELECT count(*) FROM \"Labo\" WHERE rowid = %1").arg(t.b)).toInt()
                       ? v.toString()
                       : QStringLiteral("<none>");
        };
        EXPECT_EQ(text("Nom"), c.representative);
        EXPECT_EQ(text("Tel"), c.phone) << "changed here only: written into the row read whatever the answer";
        EXPECT_EQ(text("Adresse"), c.address) << "the other's edit of another field stays";
        // ALPHA keeps its representative in every case, so no refused edit is redirected to
        // another row.
        EXPECT_EQ(t.column(t.a, "Nom"), QVariant(QStringLiteral("Anne"))) << "nothing strays into another row";
    }
}

// The program's own edits (the photo) and deletions mean the row read too.
TEST(DataControl, AnEditOrDeletionOfARowWhoseNumberWasTakenIsRefused) {
    // Both an edit through the record set and a deletion check that the row read is the row still
    // at that number.
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "deletion" : "edit");
        TwoLaboratories t;
        DataControl data1(t.db);
        ASSERT_TRUE(data1.open(laboNamed("BETA")));
        // The other connection deletes BETA and inserts GAMMA after this one has read BETA, so
        // GAMMA may take BETA's rowid.
        Database other = Database::open(t.path).db;
        other.remove(laboNamed("BETA"));
        other.insert(Table::Labo, {{"Labo", "GAMMA"}, {"Photo", "gamma.jpg"}});
        const bool done =
            deleting ? data1.remove() : data1.edit() && data1.setValue(u"Photo", "beta.jpg") && data1.update();
        EXPECT_FALSE(done);
        EXPECT_TRUE(data1.lastError().contains("supprimées ou remplacées")) << data1.lastError().toStdString();
        // GAMMA's photo must stay, so neither the edit nor the deletion reached the row now at
        // that number.
        EXPECT_EQ(t.column(t.b, "Photo"), QVariant(QStringLiteral("gamma.jpg")));
    }
}

// A value set through edit and update wins over a bound field's pending value for the same column,
// while other bound edits stay pending.
TEST(DataControl, ProgramChangesThroughTheRecordSetWin) {
    TwoLaboratories t;
    t.db.insert(Table::Passage, {{QStringLiteral("Labo"), QStringLiteral("ALPHA")},
                                 {QStringLiteral("Medecin"), QStringLiteral("DR X")},
                                 {QStringLiteral("Passage"), QStringLiteral("6")},
                                 {QStringLiteral("Etude_encours"), true}});
    DataControl data3(t.db);
    BoundField nb(data3, u"Passage"), study(data3, u"Etude_encours");
    // Both filters match despite the case and trailing space differences.
    data3.open(RecordSource(Table::Passage).where(u"Labo", QStringLiteral("alpha")).where(u"Medecin", QStringLiteral("dr x ")));
    nb.setText(QStringLiteral("0")); // visits allowed set by the program
    // The studies window clears the flag by editing the row directly.
    ASSERT_TRUE(data3.edit());
    data3.setValue(u"Etude_encours", false);
    ASSERT_TRUE(data3.update());
    EXPECT_FALSE(study.yes());
    // The record set wrote Etude_encours, so the bound field drops its pending state for that
    // column and shows false.
    EXPECT_FALSE(study.isChanged());
    EXPECT_TRUE(nb.isChanged());
    // The refresh writes the still-pending Passage, giving "0" followed by the flag's "0".
    data3.refresh();
    EXPECT_EQ(t.raw(QStringLiteral("SELECT \"Passage\" || \"Etude_encours\" FROM \"Passage\"")),
              QVariant(QStringLiteral("00")));
}

// Walks the record-set API: adding, counting, moving, reading by name or position, misuse, and
// deleting while walking.
TEST(DataControl, RecordSetOperations) {
    TwoLaboratories t;
    DataControl data1(t.db, RecordSource(Table::Labo));
    data1.refresh();
    // Added before any move: the rows read later include it.
    ASSERT_TRUE(data1.addNew());
    data1.setValue(u"Labo", QStringLiteral("GAMMA"));
    // Position 12 is Marie, matching the column order bound in ViewingStoresNothing.
    data1.setValue(12, true); // by position: Marie
    ASSERT_TRUE(data1.update());
    EXPECT_EQ(data1.recordCount(), 3);
    QStringList walked;
    for (data1.moveFirst(); !data1.eof(); data1.moveNext())
        walked << data1.text(0);
    EXPECT_EQ(walked, (QStringList{"ALPHA", "BETA", "GAMMA"}));
    EXPECT_TRUE(data1.moveLast());
    EXPECT_EQ(data1.text(u"Labo"), QStringLiteral("GAMMA"));
    EXPECT_TRUE(data1.yes(u"Marie"));
    // The new row's Enfant reads false while its Nom stays null.
    EXPECT_EQ(data1.value(u"Enfant"), QVariant(false));
    EXPECT_TRUE(data1.isNull(u"Nom"));
    EXPECT_TRUE(data1.movePrevious());
    EXPECT_EQ(data1.text(0), QStringLiteral("BETA"));

    // Rows added to a record set already read join it at its end.
    ASSERT_TRUE(data1.addNew());
    data1.setValue(u"Labo", QStringLiteral("DELTA"));
    ASSERT_TRUE(data1.update());
    // Adding after rows were read leaves the current row where it was and puts the new row at the
    // end.
    EXPECT_EQ(data1.text(0), QStringLiteral("BETA")); // the current row stays
    EXPECT_EQ(data1.recordCount(), 4);
    data1.moveLast();
    EXPECT_EQ(data1.text(0), QStringLiteral("DELTA"));
    // lastModified gives the rowid of the row just added, which moveLast has now reached.
    EXPECT_EQ(data1.rowid(), data1.lastModified());

    // Misuse fails without harm.
    data1.moveFirst();
    // Setting a value without a prior edit or addNew fails and returns false.
    EXPECT_FALSE(data1.setValue(u"Nom", QStringLiteral("x")));
    // An unknown column or an out-of-range position throws instead of returning an empty value.
    EXPECT_THROW(data1.text(u"Medecin"), std::invalid_argument);
    EXPECT_THROW(data1.value(14), std::invalid_argument);

    // Deleting while walking, the usual way.
    for (data1.moveFirst(); !data1.eof(); data1.moveNext())
        ASSERT_TRUE(data1.remove());
    EXPECT_EQ(data1.recordCount(), 0);
    EXPECT_EQ(t.db.count(RecordSource(Table::Labo)), 0);
    // With no rows left there is nothing to edit.
    EXPECT_FALSE(data1.edit());
}

// Etude rows are keyed by an Index the database assigns, which lastModified reports after the add.
TEST(DataControl, StudiesAreFoundByTheirNumber) {
    TestDb t;
    DataControl data(t.db, RecordSource(Table::Etude));
    data.refresh();
    data.addNew();
    data.setValue(u"NomEtude", QStringLiteral("Étude d'été"));
    // Index cannot be set by hand.
    EXPECT_FALSE(data.setValue(u"Index", 5));
    ASSERT_TRUE(data.update());
    const qint64 index = data.lastModified();
    // A field bound after the add is filled by the next open and written back when the control
    // closes.
    BoundField comment(data, u"Commentaire");
    ASSERT_TRUE(data.open(RecordSource(Table::Etude).where(u"Index", QString::number(index))));
    // Position 0 is the Index column.
    EXPECT_EQ(data.value(0), QVariant(index));
    EXPECT_EQ(data.text(u"NomEtude"), QStringLiteral("Étude d'été"));
    comment.setText(QStringLiteral("Premier patient inclus.\nSuite en mars."));
    data.close();
    EXPECT_EQ(t.raw(QStringLiteral("SELECT \"Commentaire\" FROM \"Etude\"")),
              QVariant(QStringLiteral("Premier patient inclus.\nSuite en mars.")));
}

// The kind of a failure travels with its message: a row its table's key
// refuses, and a damaged page met by a read (said in French, not SQLite's
// English), through the connection and through a data control alike.
TEST(DataControl, AKeyRefusalAndADamagedPageAreToldApart) {
    // The key compares case-insensitively and ignoring trailing spaces, so "alpha " and "Alpha"
    // both collide with ALPHA and give KeyRefused.
    TestDb t;
    t.addLabo(QStringLiteral("ALPHA"));
    EXPECT_FALSE(t.db.insert(Table::Labo, {{QStringLiteral("Labo"), QStringLiteral("alpha ")}}));
    EXPECT_EQ(t.db.lastFailure(), FailureKind::KeyRefused);
    DataControl d(t.db, RecordSource(Table::Labo));
    ASSERT_TRUE(d.refresh() && d.addNew() && d.setValue(u"Labo", QStringLiteral("Alpha")));
    EXPECT_FALSE(d.update());
    EXPECT_EQ(d.lastFailure(), FailureKind::KeyRefused);
    // 300 visits with four-line product texts spread the Visite table over several leaf pages, so
    // zeroing one leaves the file still openable.
    EXPECT_TRUE(t.db.transaction([&] {
        for (int i = 0; i < 300; ++i)
            t.addVisite(QStringLiteral("DUPONT"), QStringLiteral("ALPHA"), QString::number(i), QStringLiteral("01"),
                        QStringLiteral("2025"), QStringLiteral("PRODUIT\n").repeated(4));
        return true;
    }));
    t.db.close();
    const PageMap map(t.path);
    const TreeLayout &visit = map.table(Table::Visite);
    ASSERT_GT(visit.leaves.size(), 2u);
    // The second leaf is zeroed, so only reads that reach it fail.
    zeroPage(t.path, map.pageSize, visit.leaves[1]);

    Database db = Database::open(t.path).db;
    ASSERT_TRUE(db.isOpen());
    const QString damaged = QStringLiteral("La base de données '%1' est endommagée.").arg(t.path);
    // The damage shows as Damaged with the French message naming the file, not SQLite's own text.
    EXPECT_FALSE(db.select(RecordSource(Table::Visite).where(u"Medecin", QStringLiteral("DUPONT"))));
    EXPECT_EQ(db.lastFailure(), FailureKind::Damaged);
    EXPECT_EQ(db.lastError(), damaged);
    DataControl data2(db);
    EXPECT_FALSE(data2.open(RecordSource(Table::Visite).where(u"Labo", QStringLiteral("ALPHA"))));
    EXPECT_EQ(data2.lastFailure(), FailureKind::Damaged);
    EXPECT_EQ(data2.lastError(), damaged);
    // A failed open leaves no rows in the control.
    EXPECT_EQ(data2.recordCount(), 0);
    db.close();
}

// The validate callback runs on each row just before it is left, and whatever it sets through
// bound fields is written with that row.
TEST(DataControl, ValidateSeesEachRowBeforeItIsLeftAndItsChangesAreWritten) {
    TwoLaboratories t;
    DataControl data1(t.db);
    BoundField representative(data1, u"Nom");
    QStringList seen;
    data1.setValidate([&] {
        seen << data1.text(u"Labo");
        representative.setText(representative.text() + u'!');
    });
    // Opening a whole table gives no current row, so validate is not called for this open.
    data1.open(RecordSource(Table::Labo)); // no current row yet: nothing to validate
    data1.moveFirst();
    data1.moveNext();
    // Closing leaves BETA, so validate runs a second time, for BETA.
    data1.close();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("ALPHA"), QStringLiteral("BETA")}));
    EXPECT_EQ(t.column(t.a, "Nom"), QVariant(QStringLiteral("Anne!")));
    EXPECT_EQ(t.column(t.b, "Nom"), QVariant(QStringLiteral("Bruno!")));
}

// Only the requested columns come back, in the order asked; the Medecin filter also matches
// "dupont ".
TEST(Database, ScanGivesTheColumnsAskedInTheSourcesOrder) {
    TestDb t;
    t.addVisite(QStringLiteral("DUPONT"), QStringLiteral("BÉTA"), QStringLiteral("05"), QStringLiteral("03"),
                QStringLiteral("2025"));
    t.addVisite(QStringLiteral("dupont "), QStringLiteral("ALPHA"), QStringLiteral("06"), QStringLiteral("03"),
                QStringLiteral("2025"), QStringLiteral("X\n"));
    t.addVisite(QStringLiteral("MARTIN"), QStringLiteral("GAMMA"), QStringLiteral("07"), QStringLiteral("03"),
                QStringLiteral("2025"));
    QStringList seen;
    const RecordSource dupont =
        RecordSource(Table::Visite).where(u"Medecin", QStringLiteral("Dupont")).orderBy(u"Jour", true);
    ASSERT_TRUE(t.db.scan(dupont, {"Labo", "ProduitsPresentes"}, [&](const ScannedRow &r) {
        // A NULL cell reads as an empty string, and isNull tells it apart from an empty text.
        seen << r.string(0) + QLatin1Char('|') + r.string(1) + (r.isNull(1) ? QStringLiteral("|null") : QString());
    }));
    EXPECT_EQ(seen, QStringList({"ALPHA|X\n", "BÉTA||null"}));

    t.db.close();
    // Scanning on a closed connection fails and leaves an error message.
    EXPECT_FALSE(t.db.scan(dupont, {"Labo"}, [](const ScannedRow &) {}));
    EXPECT_FALSE(t.db.lastError().isEmpty());
}

// The stamp lets a connection see that the file changed, whichever connection wrote.
TEST(Database, ChangeStampMovesWithEveryWriteOfThisOrAnotherConnection) {
    TestDb t;
    const ChangeStamp start = t.db.changeStamp();
    EXPECT_EQ(t.db.changeStamp(), start); // reading changes nothing
    t.addLabo(QStringLiteral("ALPHA"));
    const ChangeStamp own = t.db.changeStamp();
    EXPECT_NE(own, start);
    auto other = Database::open(t.path);
    ASSERT_TRUE(other);
    // Opening another connection writes nothing, so the stamp stays.
    EXPECT_EQ(t.db.changeStamp(), own);
    other.db.insert(Table::Labo, {{QStringLiteral("Labo"), QStringLiteral("BETA")}});
    // A write through the other connection moves this connection's stamp.
    EXPECT_NE(t.db.changeStamp(), own);
}

// A row's changes that cannot be written: none of them is, the handler hears
// which row and columns, and the move goes on.
TEST(DataControl, AFailedWriteBackWritesNothingOfTheRowAndIsHandedOver) {
    // Each case makes ALPHA's write-back fail a different way, either through a key collision or
    // through damage.
    struct Case {
        const char *name;
        FailureKind kind;
        std::function<void(TwoLaboratories &)> spoil;
    };
    const Case cases[] = {
        {"key refused", FailureKind::KeyRefused, [](TwoLaboratories &) {}},
        {"damaged index", FailureKind::Damaged,
         [](TwoLaboratories &t) {
             t.db.close();
             const PageMap map(t.path);
             for (const QString &index : map.indexesOf(Table::Labo))
                 zeroPage(t.path, map.pageSize, map.trees.at(index).root);
             t.db = Database::open(t.path).db;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TwoLaboratories t;
        c.spoil(t);
        ASSERT_TRUE(t.db.isOpen());
        DataControl data1(t.db, RecordSource(Table::Labo)); // a walk of the table reads no index
        BoundField laboratory(data1, u"Labo"), representative(data1, u"Nom");
        std::vector<WriteBackFailure> told;
        data1.setWriteBackFailed([&](const WriteBackFailure &f) { told.push_back(f); });
        ASSERT_TRUE(data1.refresh() && data1.moveFirst());
        // "beta" collides with BETA's key, giving KeyRefused in the first case; the damaged case
        // fails on its index instead.
        laboratory.setText(QStringLiteral("beta")); // BETA's key, in other letters
        representative.setText(QStringLiteral("Annie"));

        // The move still succeeds after the failed write-back and shows the next row.
        EXPECT_TRUE(data1.moveNext());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].kind, c.kind);
        EXPECT_EQ(told[0].rowid, t.a);
        EXPECT_EQ(told[0].text(u"Labo"), QStringLiteral("ALPHA")) << "the row as read";
        // Both edited columns are reported, and neither was written: the row's write-back is all
        // or nothing.
        EXPECT_EQ(told[0].columns, (QStringList{QStringLiteral("Labo"), QStringLiteral("Nom")}));
        EXPECT_EQ(data1.lastFailure(), c.kind);
        EXPECT_EQ(t.column(t.a, "Nom"), QVariant(QStringLiteral("Anne")));
        EXPECT_EQ(t.column(t.a, "Labo"), QVariant(QStringLiteral("ALPHA")));
        EXPECT_EQ(representative.text(), QStringLiteral("Bruno")) << "the next row shows";
        data1.close();
        // The failed edits were dropped when the row was left, so closing on BETA has nothing more
        // to hand over.
        EXPECT_EQ(told.size(), 1u) << "nothing left to write";
    }
}

// Written in place, a failed change stays to be written again or discarded.
TEST(DataControl, WriteBackInPlaceKeepsAFailedChange) {
    // writeBack writes the current row without leaving it and returns the failure instead of
    // calling the handler.
    TwoLaboratories t;
    DataControl data1(t.db);
    BoundField laboratory(data1, u"Labo"), representative(data1, u"Nom");
    bool told = false;
    data1.setWriteBackFailed([&](const WriteBackFailure &) { told = true; });
    ASSERT_TRUE(data1.open(laboNamed(QStringLiteral("ALPHA"))));
    // With nothing edited it returns no failure and writes nothing.
    EXPECT_FALSE(data1.writeBack()) << "nothing to write";
    laboratory.setText(QStringLiteral("BETA"));
    representative.setText(QStringLiteral("Annie"));

    const auto failure = data1.writeBack();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, FailureKind::KeyRefused);
    EXPECT_FALSE(told) << "the caller says it";
    // After the refusal both edits stay pending, so they can be corrected and written again.
    EXPECT_TRUE(representative.isChanged() && laboratory.isChanged());
    EXPECT_EQ(t.column(t.a, "Nom"), QVariant(QStringLiteral("Anne")));

    // Putting ALPHA's own key back removes the collision, so the next writeBack stores Annie.
    laboratory.setText(QStringLiteral("ALPHA"));
    EXPECT_FALSE(data1.writeBack());
    EXPECT_EQ(t.column(t.a, "Nom"), QVariant(QStringLiteral("Annie")));
    EXPECT_FALSE(representative.isChanged());

    representative.setText(QStringLiteral("Anouk"));
    // Discarding drops the unsaved Anouk and shows the stored Annie again, so the close that
    // follows writes nothing.
    data1.discardChanges();
    EXPECT_EQ(representative.text(), QStringLiteral("Annie"));
    data1.close();
    EXPECT_FALSE(told);
    EXPECT_EQ(t.column(t.a, "Nom"), QVariant(QStringLiteral("Annie")));
}
