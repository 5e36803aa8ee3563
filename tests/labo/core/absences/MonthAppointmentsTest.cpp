// The doctor's appointments of a month, as the month's list shows them.
#include "labo/core/absences/MonthAppointments.h"
#include "tests/labo/support/MarchFixture.h"
#include "tests/support/TestDirs.h"

using namespace labo::absences;

TEST(MonthAppointmentsTest, ListsTheDoctorsMonthByDayThenLaboratory) {
    TestDirs dirs;
    common::MemorySettingsStore store;
    // doctorsMarch supplies Martin's month of visits; two more are added, one with a laboratory
    // name in lowercase and one alone on the 12th.
    common::db::Database db = doctorsMarch(dirs.paths.databaseDir, store);
    addVisit(db, Martin, QStringLiteral("ALPHA"), QStringLiteral("12"), QStringLiteral("03"), QStringLiteral("2004"));
    addVisit(db, Martin, QStringLiteral("biolab"), QStringLiteral("03"), QStringLiteral("03"), QStringLiteral("2004"));

    const auto march = monthLines(db, Martin, QStringLiteral("Mars"), QStringLiteral("2004"));
    ASSERT_TRUE(march.ok()) << march.failure->detail.toStdString();
    // A line is a space, the two-digit day, six spaces and the laboratory. Lines go by day, then
    // laboratory, and "biolab" comes before "LABO A" on the 3rd despite its lowercase letters.
    EXPECT_EQ(march.value, (QStringList{" 01      LABO A", " 01      LABO B", " 01      LABO C", " 02      LABO A",
                                        " 02      LABO B", " 02      LABO C", " 02      LABO D", " 03      biolab",
                                        " 03      LABO A", " 03      LABO B", " 03      LABO C", " 08      LABO D",
                                        " 08      LABO E", " 12      ALPHA"}));
    // The heading's count is the number the caller passes, here the 14 lines.
    EXPECT_EQ(monthHeading(QStringLiteral("Mars"), QStringLiteral("2004"), int(march.value.size())),
              QStringLiteral("Mars 2004 : 14 laboratoire(s)"));

    // The doctor's name in other letters, another month, no doctor, no month.
    EXPECT_EQ(monthLines(db, QStringLiteral("dr martin"), QStringLiteral("Mars"), QStringLiteral("2004")).value.size(),
              14);
    // April holds one visit of Martin's, so one line.
    EXPECT_EQ(monthLines(db, Martin, QStringLiteral("Avril"), QStringLiteral("2004")).value,
              QStringList{QStringLiteral(" 01      LABO B")});
    // An empty doctor or an empty month gives an empty list.
    EXPECT_TRUE(monthLines(db, QString(), QStringLiteral("Mars"), QStringLiteral("2004")).value.isEmpty());
    EXPECT_TRUE(monthLines(db, Martin, QString(), QStringLiteral("2004")).value.isEmpty());
    EXPECT_EQ(monthHeading(QStringLiteral("Mai"), QStringLiteral("2004"), 0), QStringLiteral("Mai 2004 : 0 laboratoire(s)"));

    // Before the database is open: an empty month.
    const auto closed = monthLines(common::db::Database(), Martin, QStringLiteral("Mars"), QStringLiteral("2004"));
    // A database never opened is no failure: the result is ok with no lines.
    EXPECT_TRUE(closed.ok());
    EXPECT_EQ(closed.value, QStringList());
    // Closed before the test's directories go away.
    db.close();
}
