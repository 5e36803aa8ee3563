// Today's list and the history as the doctor's rows give them, and where a
// booked line joins the history.
#include "labo/core/appointments/Appointments.h"
#include "common/Dates.h"
#include "tests/labo/support/MarchFixture.h"
#include "tests/support/TestDirs.h"

#include <QDir>

using namespace labo::appointments;

namespace {

struct AppointmentLists : ::testing::Test {
    // Each test starts from a new empty Labo.mdb, with no fixture visits.
    void SetUp() override {
        const QString path = QDir(dirs.paths.databaseDir).filePath(QStringLiteral("Labo.mdb"));
        ASSERT_TRUE(common::db::createEmptyDatabase(path));
        db = common::db::Database::open(path).db;
    }
    void add(const char *laboratory, const char *day, const char *month, const char *year, const char *hour = "",
             const QString &doctor = Martin) {
        addVisit(db, doctor, QString::fromUtf8(laboratory), QString::fromLatin1(day), QString::fromLatin1(month),
                 QString::fromLatin1(year), QString::fromLatin1(hour));
    }
    TestDirs dirs;
    common::db::Database db;
};

// Every line of a made-up list, as the list shows them.
QStringList lines(const platform::LineSource &s) {
    // Reads the list through its count and line(i), as the view would.
    QStringList out;
    for (int i = 0; i < s.count(); ++i)
        out << s.line(i);
    return out;
}

} // namespace

TEST_F(AppointmentLists, TodayAndNewestFirstWithADaysLaboratoriesInDescendingListOrder) {
    // The lists below are read for 15 March 2004.
    add("ALPHA", "14", "03", "2004");
    add("ÉLAN", "14", "03", "2004"); // among the E's, not after the Z's
    add("zèbre", "14", "03", "2004");
    add("FOX", "14", "03", "2004");
    add("BÊTA", "02", "01", "2004", "10h00");
    add("GAMMA", "15", "03", "2004", "09h30"); // today
    add("DELTA", "15", "03", "2004");
    add("OMÉGA", "16", "03", "2004"); // tomorrow: in neither list
    add("AUTRE", "13", "03", "2004", "", QStringLiteral("DR DURAND"));
    // Rows whose day, month and year form no date are in neither list.
    for (const auto &[day, month, year] : {std::tuple{"5", "03", "2004"}, {"05", "3", "2004"}, {"31", "02", "2004"},
                                            {"1a", "03", "2004"}, {"01", "03", "2004 "}, {"00", "01", "2004"}})
        add("BIZARRE", day, month, year);

    // Today's list holds the day's rows, with the hour in brackets after two spaces when one was
    // given. History holds earlier days only, newest first; within one day laboratories go in
    // descending order, ignoring case and placing an accented letter with its base letter.
    // Tomorrow, another doctor and malformed dates are all left out.
    const auto l = todayAndHistory(db, Martin, QDate(2004, 3, 15));
    ASSERT_TRUE(l.ok());
    EXPECT_EQ(l.value.today, (QStringList{"GAMMA  (09h30)", "DELTA"}));
    EXPECT_EQ(lines(*l.value.history), (QStringList{"14/03/2004  zèbre", "14/03/2004  FOX", "14/03/2004  ÉLAN",
                                       "14/03/2004  ALPHA", "02/01/2004  BÊTA"}));
    // todayList alone gives the same lines as the combined reading.
    EXPECT_EQ(todayList(db, Martin, QDate(2004, 3, 15)).value, l.value.today);
    // No doctor, or no database yet: nothing.
    EXPECT_EQ(lines(*todayAndHistory(db, QString(), QDate(2004, 3, 15)).value.history), QStringList());
    EXPECT_EQ(lines(*todayAndHistory(common::db::Database(), Martin, QDate(2004, 3, 15)).value.history), QStringList());
}

// historyPlace's answer is checked against a real reading: the line inserted where it says must
// give the list read back after the row is added.
TEST_F(AppointmentLists, ABookedLineGoesWhereAReadingPutsIt) {
    for (const char *l : {"ALPHA", "FOX", "zèbre"})
        add(l, "14", "03", "2004");
    add("BÊTA", "02", "01", "2004");
    add("OMEGA", "20", "03", "2004");
    const QDate today(2004, 3, 25);
    const QStringList before = lines(*todayAndHistory(db, Martin, today).value.history);
    const struct {
        const char *laboratory, *date;
    } cases[] = {{"ÉLAN", "14/03/2004"}, {"ZOO", "14/03/2004"}, {"AAA", "14/03/2004"}, {"X", "15/03/2004"},
                 {"X", "20/01/2004"},    {"X", "01/01/2004"},    {"X", "21/03/2004"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date + std::string(" ") + c.laboratory);
        const QString date = QString::fromLatin1(c.date);
        const Booking b{{Martin, QString::fromUtf8(c.laboratory)}, date,
                        common::MonthNames[size_t(date.mid(3, 2).toInt() - 1)], date.mid(6)};
        QStringList shown = before;
        const QString line = historyLineOf(b);
        // historyPlace is given the count and a way to read line i, and returns the index to
        // insert at.
        shown.insert(historyPlace(int(shown.size()), [&](int i) { return shown[i]; }, line), line);
        add(c.laboratory, qPrintable(date.left(2)), qPrintable(date.mid(3, 2)), qPrintable(date.mid(6)));
        EXPECT_EQ(shown, lines(*todayAndHistory(db, Martin, today).value.history));
        // The added row is deleted again so each case starts from the same rows.
        db.remove(common::db::RecordSource(common::db::Table::Visite).where("Labo", QString::fromUtf8(c.laboratory)));
    }
    const auto booked = [&](const char *date) {
        return Booking{{Martin, QStringLiteral("X")}, QString::fromLatin1(date), QStringLiteral("Mars"),
                       QStringLiteral("2004")};
    };
    // A booking before today goes to the history, one on today to today's list, and a later one to
    // neither.
    EXPECT_EQ(listingOf(booked("24/03/2004"), today), Listing::History);
    EXPECT_EQ(listingOf(booked("25/03/2004"), today), Listing::Today);
    EXPECT_EQ(listingOf(booked("26/03/2004"), today), Listing::None);
}
