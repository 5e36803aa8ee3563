/*
 * Checks that Database::transaction undoes every change when its body returns false or throws.
 * This covers direct removes and rows deleted one at a time through an open DataControl. It also
 * checks that a failing nested transaction rolls back only its own work, while the outer
 * transaction goes on and commits.
 */
#include "tests/common/db/DbFixture.h"
#include "common/db/DataControl.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace common::db;

namespace {

// Deleting a laboratory from its tables, the way the main window does,
// with a failure injected after `failAfter` steps.
bool deleteLaboratory(Database &db, DataControl &data2, const QString &laboratory, int failAfter) {
    // step counts each table removal, then each appointment deletion. Reaching failAfter during
    // the tables (steps 0 to 2) returns false; reaching it during the appointments (step 3 on)
    // throws.
    int step = 0;
    return db.transaction([&] {
        for (Table t : {Table::Labo, Table::Passage, Table::Produit}) {
            if (step++ == failAfter)
                return false;
            if (!db.remove(RecordSource(t).where(u"Labo", laboratory)))
                return false;
        }
        // The appointments through the shared working query, row by row.
        data2.open(RecordSource(Table::Visite).where(u"Labo", laboratory));
        for (data2.moveFirst(); !data2.eof(); data2.moveNext()) {
            if (step++ == failAfter)
                throw std::runtime_error("panne");
            data2.remove();
        }
        return true;
    });
}

} // namespace

TEST(Transaction, FailingMidwayLeavesNothing) {
    // 0 fails before anything is removed. 2 fails after Labo and Passage are gone. 4 fails after
    // one of the three visits was deleted through data2, so the throwing path is covered.
    for (int failAfter : {0, 2, 4}) {
        SCOPED_TRACE(failAfter);
        TestDb t;
        t.addLabo(QStringLiteral("ALPHA"));
        t.db.insert(Table::Passage, {{QStringLiteral("Labo"), QStringLiteral("ALPHA")}});
        t.db.insert(Table::Produit, {{QStringLiteral("Labo"), QStringLiteral("ALPHA")}});
        for (const char *day : {"01", "02", "03"})
            t.addVisite(QStringLiteral("DR X"), QStringLiteral("ALPHA"), QLatin1String(day), QStringLiteral("01"),
                        QStringLiteral("2024"));
        DataControl data2(t.db);
        bool ok = false;
        try {
            // The name is lower case while the rows hold ALPHA, so the removes depend on
            // case-insensitive matching. A thrown runtime_error is caught here and leaves ok
            // false.
            ok = deleteLaboratory(t.db, data2, QStringLiteral("alpha"), failAfter);
        } catch (const std::runtime_error &) {
        }
        EXPECT_FALSE(ok);
        // Neither a false return nor an exception may leave a transaction open.
        EXPECT_FALSE(t.db.inTransaction());
        for (Table table : {Table::Labo, Table::Passage, Table::Produit})
            EXPECT_EQ(t.db.count(RecordSource(table)), 1);
        EXPECT_EQ(t.db.count(RecordSource(Table::Visite)), 3);
        // The control that deleted rows sees them again.
        if (data2.isOpen()) {
            EXPECT_EQ(data2.recordCount(), 3);
        }
    }
    TestDb t;
    t.addLabo(QStringLiteral("ALPHA"));
    t.addVisite(QStringLiteral("DR X"), QStringLiteral("ALPHA"), QStringLiteral("01"), QStringLiteral("01"),
                QStringLiteral("2024"));
    DataControl data2(t.db);
    // With failAfter 99 no step fails, so all removals are committed.
    EXPECT_TRUE(deleteLaboratory(t.db, data2, QStringLiteral("ALPHA"), 99));
    EXPECT_EQ(t.db.count(RecordSource(Table::Visite)), 0);
    EXPECT_EQ(t.db.count(RecordSource(Table::Labo)), 0);
}

TEST(Transaction, InnerFailureUndoesOnlyItsOwnPart) {
    TestDb t;
    EXPECT_TRUE(t.db.transaction([&] {
        t.addLabo(QStringLiteral("KEPT"));
        // Only the inner transaction returns false, so only UNDONE is rolled back; the outer one
        // stays open and its commit keeps KEPT.
        EXPECT_FALSE(t.db.transaction([&] {
            t.addLabo(QStringLiteral("UNDONE"));
            return false;
        }));
        EXPECT_TRUE(t.db.inTransaction());
        return true;
    }));
    const auto rows = t.db.select(RecordSource(Table::Labo));
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->text(0, 0), QStringLiteral("KEPT"));
}
