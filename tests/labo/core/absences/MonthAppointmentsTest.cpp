// The doctor's appointments of a month, as the month's list shows them.
#include "labo/core/absences/MonthAppointments.h"
#include "tests/labo/support/MarchFixture.h"
#include "tests/support/TestDirs.h"

using namespace labo::absences;

TEST(MonthAppointmentsTest, ListsTheDoctorsMonthByDayThenLaboratory) {
    TestDirs dirs;
    common::MemorySettingsStore store;
    common::db::Database db = doctorsMarch(dirs.paths.databaseDir, store);
    addVisit(db, Martin, QStringLiteral("ALPHA"), QStringLiteral("12"), QStringLiteral("03"), QStringLiteral("2004"));
    addVisit(db, Martin, QStringLiteral("biolab"), QStringLiteral("03"), QStringLiteral("03"), QStringLiteral("2004"));
    common::db::DataControl data2(db);

    const auto mars = monthLines(data2, Martin, QStringLiteral("Mars"), QStringLiteral("2004"));
    ASSERT_TRUE(mars) << data2.lastError().toStdString();
    EXPECT_EQ(*mars, (QStringList{" 01      LABO A", " 01      LABO B", " 01      LABO C", " 02      LABO A",
                                  " 02      LABO B", " 02      LABO C", " 02      LABO D", " 03      biolab",
                                  " 03      LABO A", " 03      LABO B", " 03      LABO C", " 08      LABO D",
                                  " 08      LABO E", " 12      ALPHA"}));
    EXPECT_EQ(monthHeading(QStringLiteral("Mars"), QStringLiteral("2004"), int(mars->size())),
              QStringLiteral("Mars 2004 : 14 laboratoire(s)"));
    // The working query is left on the month.
    EXPECT_EQ(data2.recordCount(), 14);

    // The doctor's name in other letters, another month, no doctor, no month.
    EXPECT_EQ(monthLines(data2, QStringLiteral("dr martin"), QStringLiteral("Mars"), QStringLiteral("2004"))->size(), 14);
    EXPECT_EQ(*monthLines(data2, Martin, QStringLiteral("Avril"), QStringLiteral("2004")),
              QStringList{QStringLiteral(" 01      LABO B")});
    EXPECT_TRUE(monthLines(data2, QString(), QStringLiteral("Mars"), QStringLiteral("2004"))->isEmpty());
    EXPECT_TRUE(monthLines(data2, Martin, QString(), QStringLiteral("2004"))->isEmpty());
    EXPECT_EQ(monthHeading(QStringLiteral("Mai"), QStringLiteral("2004"), 0), QStringLiteral("Mai 2004 : 0 laboratoire(s)"));

    // Before the database is open: an empty month.
    common::db::DataControl closed;
    EXPECT_EQ(monthLines(closed, Martin, QStringLiteral("Mars"), QStringLiteral("2004")), QStringList());
    data2.close();
    db.close();
}
