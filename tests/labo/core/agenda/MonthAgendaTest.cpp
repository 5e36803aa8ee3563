// The month agenda without its grid.
#include "tests/labo/support/MarchFixture.h"
#include "labo/core/agenda/MonthAgenda.h"
#include "common/Dates.h"
#include "labo/core/appointments/Appointments.h"
#include "tests/support/TestDirs.h"

#include <QLocale>

using namespace labo::agenda;

namespace {

// Opens the March fixture database in SetUp and closes it in TearDown. The default locale is set
// to US English meanwhile and restored after, so any French name must come from the program's own
// tables.
struct MonthAgenda : ::testing::Test {
    void SetUp() override {
        // The French names come from our own tables, whatever the locale.
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        db = doctorsMarch(dirs.paths.databaseDir, store);
    }
    void TearDown() override {
        db.close();
        QLocale::setDefault(saved_);
    }
    Agenda month(const QString &name, const QString &year, const QString &doctor = Martin) {
        // Numero_Mois gives the month's number as text; minus one it is the zero-based index that
        // computeAgenda takes beside the name.
        return computeAgenda({doctor, name, int(Numero_Mois(name).toInt()) - 1, year}, db, store,
                             dirs.paths.databaseDir);
    }
    static QString Numero_Mois(const QString &name) { return common::Numero_Mois(name); }

    TestDirs dirs;
    common::MemorySettingsStore store;
    common::db::Database db;
    QLocale saved_;
};

} // namespace

TEST_F(MonthAgenda, CountsFullAndAbsentDaysOfTheDoctorsMonth) {
    const Agenda a = month(QStringLiteral("Mars"), QStringLiteral("2004"));
    ASSERT_FALSE(a.failure);
    ASSERT_EQ(a.days.size(), 31u);
    // Maxima run Monday to Sunday: Monday 3, Tuesday 32767, Wednesday 3, Thursday to Saturday 1,
    // Sunday 0.
    EXPECT_EQ(a.maxima, (common::WeekdayMaxima{3, 32767, 3, 1, 1, 1, 0}));
    EXPECT_EQ(a.holidays.size(), 13);
    struct Case {
        int day;
        const char *name;
        int count;
        bool full;
        bool absent;
    } cases[] = {
        {1, "lundi", 3, true, false},   {2, "mardi", 4, false, true},
        {3, "mercredi", 3, true, true}, {4, "jeudi", 0, false, false},
        {7, "dimanche", 0, true, false}, {8, "lundi", 2, false, false},
        {28, "dimanche", 0, true, false}, {31, "mercredi", 0, false, false},
    };
    for (const Case &c : cases) {
        // Days are indexed from 0 for the 1st, and their day text is two digits.
        const AgendaDay &j = a.days[size_t(c.day - 1)];
        EXPECT_EQ(j.dayName, QString::fromLatin1(c.name)) << c.day;
        EXPECT_EQ(j.day, QStringLiteral("%1").arg(c.day, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(j.appointments, c.count) << c.day;
        EXPECT_EQ(j.full, c.full) << c.day;
        EXPECT_EQ(j.absent, c.absent) << c.day;
    }
    // Other months and another doctor count apart.
    EXPECT_EQ(month(QStringLiteral("Avril"), QStringLiteral("2004")).days[0].appointments, 1);
    // The same month of another year is counted on its own.
    EXPECT_EQ(month(QStringLiteral("Mars"), QStringLiteral("2005")).days[0].appointments, 1);
    // Another doctor has his own appointments and his own absence file, so Martin's absence on the
    // 2nd does not show.
    const Agenda dupont = month(QStringLiteral("Mars"), QStringLiteral("2004"), QStringLiteral("DR DUPONT"));
    EXPECT_EQ(dupont.days[0].appointments, 1);
    EXPECT_FALSE(dupont.days[1].absent);
    // With all maxima at zero, even the 4th with no appointment reaches its maximum.
    EXPECT_EQ(dupont.maxima, common::WeekdayMaxima{}); // nothing recorded: every day full
    EXPECT_TRUE(dupont.days[3].full);
}

TEST_F(MonthAgenda, MonthsHaveTheirLengthAndFrenchNames) {
    struct Case {
        const char *month;
        const char *year;
        size_t days;
        const char *first;  // weekday of the 1st
        const char *last;   // weekday of the last day
        const char *abbreviated;
    } cases[] = {
        {"Février", "2004", 29, "dimanche", "dimanche", "févr."},
        {"Février", "2005", 28, "mardi", "lundi", "févr."},
        {"Février", "2100", 28, "lundi", "dimanche", "févr."},
        {"Août", "2024", 31, "jeudi", "samedi", "août"},
        {"Décembre", "2024", 31, "dimanche", "mardi", "déc."},
    };
    // 2004 is a leap year and 2100 is not, so February has 29 and then 28 days. The last day's
    // date is day/month number/year.
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.month), year = QString::fromLatin1(c.year);
        const Agenda a = month(name, year);
        ASSERT_EQ(a.days.size(), c.days) << c.month << c.year;
        EXPECT_EQ(a.days.front().dayName, QString::fromLatin1(c.first)) << c.month << c.year;
        EXPECT_EQ(a.days.back().dayName, QString::fromLatin1(c.last)) << c.month << c.year;
        EXPECT_EQ(a.days.back().monthShort, QString::fromUtf8(c.abbreviated));
        EXPECT_EQ(a.days.back().year, year);
        EXPECT_EQ(a.days.back().date, QStringLiteral("%1/%2/%3")
                                            .arg(c.days)
                                            .arg(Numero_Mois(name))
                                            .arg(year));
    }
    // No month chosen, or a text that is no month: no day.
    EXPECT_TRUE(computeAgenda({Martin, {}, -1, QStringLiteral("2004")}, db, store,
                              dirs.paths.databaseDir).days.empty());
    // Only the name as the program's table writes it is a month; lowercase "mars" gives no days.
    EXPECT_TRUE(month(QStringLiteral("mars"), QStringLiteral("2004")).days.empty());
}

TEST_F(MonthAgenda, BeforeTheDatabaseOpensTheMonthShowsWithoutAppointments) {
    const common::db::Database neverOpened;
    // The absence on the 2nd still shows, as it is read from the database folder and not from the
    // database.
    const Agenda a = computeAgenda({Martin, QStringLiteral("Mars"), 2, QStringLiteral("2004")},
                                   neverOpened, store, dirs.paths.databaseDir);
    EXPECT_FALSE(a.failure);
    ASSERT_EQ(a.days.size(), 31u);
    EXPECT_EQ(a.days[0].appointments, 0);
    EXPECT_TRUE(a.days[1].absent);
}

TEST_F(MonthAgenda, FullDayIsReachingTheWeekdaysMaximum) {
    // A day is full when its count reaches its weekday's maximum. Monday, with a maximum of 3, is
    // full at 3 and 4 but not at 2. Tuesday, at 0, is full with none. Sunday's -3 falls short of
    // -2. "Lundi" with a capital and an empty name are never full.
    common::WeekdayMaxima max{3, 0, 0, 0, 0, 0, -2};
    struct Case {
        const char *day;
        int nb;
        bool full;
    } cases[] = {{"lundi", 2, false}, {"lundi", 3, true},  {"lundi", 4, true},
                 {"mardi", 0, true},  {"dimanche", -3, false}, {"Lundi", 9, false},
                 {"", 9, false}};
    for (const Case &c : cases)
        EXPECT_EQ(Jour_Complet(max, QString::fromLatin1(c.day), c.nb), c.full) << c.day << c.nb;
}

TEST_F(MonthAgenda, AbsenceFileStaysInTheDatabaseFolder) {
    EXPECT_EQ(absenceFile(dirs.paths.databaseDir, Martin),
              QDir(dirs.paths.databaseDir).filePath(QStringLiteral("AbsencesDR MARTIN.txt")));
    // "Absences/../../dehors.txt" would read a file beside the database folder.
    QDir(dirs.paths.databaseDir).mkpath(QStringLiteral("Absences"));
    // The outside file sits one level above the database folder. Names built on either separator
    // with ".." give no path and no days, even with an "Absences" folder present.
    const QString outside = QDir(dirs.paths.databaseDir).filePath(QStringLiteral("../dehors.txt"));
    ASSERT_TRUE(common::writeLines(outside, {QStringLiteral("01/03/2004")}));
    for (const char *name : {"/../../dehors", "\\..\\..\\dehors"}) {
        EXPECT_EQ(absenceFile(dirs.paths.databaseDir, QString::fromLatin1(name)), std::nullopt);
        EXPECT_EQ(absenceDays(dirs.paths.databaseDir, QString::fromLatin1(name)), QSet<QString>());
    }
}

TEST_F(MonthAgenda, DateBoxMaskEscapesItsNines) {
    // monthMask takes a zero-based index, so 8 is September and its 9 is escaped, for the input
    // mask to read it as a literal instead of a digit placeholder.
    const std::pair<int, const char *> month[] = {{0, "01"}, {8, "0\\9"}, {9, "10"}, {11, "12"}};
    for (auto [index, masked] : month)
        EXPECT_EQ(labo::appointments::monthMask(index), QString::fromLatin1(masked)) << index;
    // yearMask drops the blanks around the year and escapes each 9; dateMask joins "##/", the
    // month mask, "/" and the year mask.
    const std::pair<const char *, const char *> years[] = {
        {"2024", "2024"}, {"2019", "201\\9"}, {"2090", "20\\90"}, {"2099", "20\\9\\9"},
        {" 2029 ", "202\\9"}};
    for (auto [year, masked] : years)
        EXPECT_EQ(labo::appointments::yearMask(QString::fromLatin1(year)), QString::fromLatin1(masked)) << year;
    EXPECT_EQ(labo::appointments::dateMask(labo::appointments::monthMask(8), labo::appointments::yearMask(QStringLiteral("2019"))),
              QStringLiteral("##/0\\9/201\\9"));
}
