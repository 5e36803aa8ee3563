/*
 * Checks the date helpers against hand-worked values. They convert between day-first and
 * year-first text, give French month and weekday names and month lengths with leap years, compute
 * Easter and the thirteen holidays of a year, read and write strict dd/MM/yyyy text, and drive the
 * study-end alert along with what the study date questions store. The fixture swaps the default
 * locale in SetUp and restores it in TearDown. The French names and fixed formats must therefore
 * come from the helpers themselves and not from the locale.
 */
#include "common/Dates.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace common;

namespace {

// Every test here also runs under a default locale that writes dates and
// names differently, so nothing may lean on the locale.
class Dates : public ::testing::Test {
protected:
    // Saving the current default before replacing it lets TearDown put it back, so later tests in
    // the same process see the locale they started with.
    void SetUp() override {
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(saved_); }

private:
    // The default locale in force before SetUp, kept only for TearDown to restore.
    QLocale saved_;
};

} // namespace

// The year-first form is the same three fields in reverse order, e.g. 05/03/2004 becomes
// 2004/03/05. Because every field is zero-padded to a fixed width, a plain text sort of these keys
// is date order, and the round trip back to day-first checks it.
TEST_F(Dates, YearFirstFormRoundTripsAndSortsAsText) {
    EXPECT_EQ(Date_AMJ("05/03/2004"), "2004/03/05");
    EXPECT_EQ(Date_JMA("2004/03/05"), "05/03/2004");
    QStringList keys;
    for (const char *d : {"01/02/2005", "31/12/2004", "05/03/2004", "10/01/2005", "29/02/2004"})
        keys << Date_AMJ(QString::fromLatin1(d));
    // Text sort of the keys gives 2004/02/29 < 2004/03/05 < 2004/12/31 < 2005/01/10 < 2005/02/01,
    // whereas sorting the day-first strings would put 01/02/2005 first.
    keys.sort();
    QStringList back;
    for (const QString &k : keys)
        back << Date_JMA(k);
    EXPECT_EQ(back, QStringList({"29/02/2004", "05/03/2004", "31/12/2004", "10/01/2005", "01/02/2005"}));
}

TEST_F(Dates, MonthNamesAndNumbers) {
    for (int m = 1; m <= 12; ++m) {
        // Month numbers come back as two-digit text, e.g. 3 gives "03", which is what arg(m, 2,
        // 10, '0') builds.
        EXPECT_EQ(Numero_Mois(monthName(m)), QStringLiteral("%1").arg(m, 2, 10, QChar(u'0')));
        // The length lookup by name takes the upper-case spelling. 2001 is not a leap year, so
        // both paths must give February 28 days.
        EXPECT_EQ(Nb_Jours_Mois(monthName(m).toUpper(), 2001), daysInMonth(m, 2001));
    }
    EXPECT_EQ(monthName(2), QStringLiteral("Février"));
    EXPECT_EQ(monthName(8), QStringLiteral("Août"));
    EXPECT_EQ(monthName(12), QStringLiteral("Décembre"));
    EXPECT_EQ(Numero_Mois("Mars"), "03");
    // The name match is exact: wrong case, a trailing blank, a dropped accent, the empty string or
    // an English name all give an empty number.
    for (const char *wrong : {"mars", "Mars ", "MARS", "Fevrier", "", "March"})
        EXPECT_EQ(Numero_Mois(QString::fromLatin1(wrong)), "") << wrong;
    // Out-of-range month numbers give an empty name instead of failing.
    EXPECT_EQ(monthName(0), "");
    EXPECT_EQ(monthName(13), "");
    EXPECT_EQ(abbreviatedMonthName(2), QStringLiteral("févr."));
    EXPECT_EQ(abbreviatedMonthName(12), QStringLiteral("déc."));
}

// Gregorian rule: years divisible by 4 are leap years, except centuries not divisible by 400. So
// 1900 and 2100 give February 28 days, while 2000 and 2400 give 29.
TEST_F(Dates, MonthLengthsAndLeapYears) {
    struct Case {
        int year;
        int february;
    } cases[] = {{1900, 28}, {2000, 29}, {2004, 29}, {2005, 28}, {2023, 28},
                 {2024, 29}, {2100, 28}, {2400, 29}};
    for (const auto &c : cases) {
        EXPECT_EQ(daysInMonth(2, c.year), c.february) << c.year;
        EXPECT_EQ(Nb_Jours_Mois(QStringLiteral("FÉVRIER"), c.year), c.february) << c.year;
    }
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(daysInMonth(m, 2023), lengths[m - 1]) << m;
    // Months 0 and 13 give a length of 0, the same value the name lookup gives for a name it does
    // not know.
    EXPECT_EQ(daysInMonth(0, 2024), 0);
    EXPECT_EQ(daysInMonth(13, 2024), 0);
    EXPECT_EQ(Nb_Jours_Mois(QStringLiteral("AOÛT"), 2024), 31);
    EXPECT_EQ(Nb_Jours_Mois(QStringLiteral("DÉCEMBRE"), 2024), 31);
    // Only the upper-case accented spelling is recognised, so mixed case or a missing accent reads
    // as no month and gives 0.
    EXPECT_EQ(Nb_Jours_Mois(QStringLiteral("Février"), 2024), 0);
    EXPECT_EQ(Nb_Jours_Mois(QStringLiteral("FEVRIER"), 2024), 0);
}

TEST_F(Dates, WeekdayNamesAreFrench) {
    EXPECT_EQ(weekdayName(QDate(2024, 1, 1)), "lundi");
    EXPECT_EQ(weekdayName(QDate(2004, 3, 9)), "mardi");
    EXPECT_EQ(weekdayName(QDate(2024, 7, 14)), "dimanche");
    EXPECT_EQ(weekdayName(QDate(2024, 7, 13)), "samedi");
    // An invalid QDate has no weekday and gives an empty name.
    EXPECT_EQ(weekdayName(QDate()), "");
}

// The four movable feasts sit at fixed offsets after Easter Sunday: +1, +39, +49 and +50 days. For
// 2004, Easter on 11 April gives 12 April, 20 May (11 + 39 = 50, minus April's 30 days), 30 May
// and 31 May.
TEST_F(Dates, EasterAndMovableHolidays) {
    // year, Easter Sunday, then Easter Monday, Ascension, Pentecost, Whit Monday as ddmm
    struct Case {
        int year;
        QDate easter;
        const char *movable[4];
    } cases[] = {
        {2004, {2004, 4, 11}, {"1204", "2005", "3005", "3105"}},
        {2005, {2005, 3, 27}, {"2803", "0505", "1505", "1605"}},
        {2008, {2008, 3, 23}, {"2403", "0105", "1105", "1205"}},
        {2011, {2011, 4, 24}, {"2504", "0206", "1206", "1306"}},
        {2019, {2019, 4, 21}, {"2204", "3005", "0906", "1006"}},
        {2024, {2024, 3, 31}, {"0104", "0905", "1905", "2005"}},
        {2025, {2025, 4, 20}, {"2104", "2905", "0806", "0906"}},
        {2026, {2026, 4, 5}, {"0604", "1405", "2405", "2505"}},
        {2027, {2027, 3, 28}, {"2903", "0605", "1605", "1705"}},
        {2028, {2028, 4, 16}, {"1704", "2505", "0406", "0506"}},
        {2029, {2029, 4, 1}, {"0204", "1005", "2005", "2105"}},
        {2030, {2030, 4, 21}, {"2204", "3005", "0906", "1006"}},
        {1583, {1583, 4, 10}, {"1104", "1905", "2905", "3005"}},
        {1818, {1818, 3, 22}, {"2303", "3004", "1005", "1105"}}, // earliest possible
        {1900, {1900, 4, 15}, {"1604", "2405", "0306", "0406"}},
        {1943, {1943, 4, 25}, {"2604", "0306", "1306", "1406"}}, // latest possible
        {2000, {2000, 4, 23}, {"2404", "0106", "1106", "1206"}},
        {2100, {2100, 3, 28}, {"2903", "0605", "1605", "1705"}},
        {2285, {2285, 3, 22}, {"2303", "3004", "1005", "1105"}},
        {9999, {9999, 3, 28}, {"2903", "0605", "1605", "1705"}},
    };
    const char *names[4] = {"Lundi de Pâques", "Jeudi de l'Ascencion", "Pentecôte",
                            "Lundi de Pentecôte"};
    for (const auto &c : cases) {
        // Date_Paques takes a 16-bit year, which holds every case up to 9999.
        EXPECT_EQ(Date_Paques(static_cast<int16_t>(c.year)), c.easter) << c.year;
        const QStringList list = yearHolidays(QString::number(c.year));
        // The list holds eight fixed holidays, then Easter, then the four movable feasts. That
        // makes 13 entries, with Easter at index 8 and the movable ones at 9 to 12.
        ASSERT_EQ(list.size(), 13) << c.year;
        // Each entry is the ddMM day joined directly to the name, with no separator.
        EXPECT_EQ(list[8], c.easter.toString(u"ddMM") + QStringLiteral("Pâques")) << c.year;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(list[9 + i], QString::fromLatin1(c.movable[i]) + QString::fromUtf8(names[i]))
                << c.year;
    }
}

TEST_F(Dates, HolidayListIsTheFixedTextThenTheMovableFeasts) {
    // The joined text is the list entries separated by semicolons, with no separator after the
    // last one.
    EXPECT_EQ(Liste_Jours_Feries("2004"),
              QStringLiteral("0101Jour de l'an;0105Fête du travail;0805Victoire 1945;"
                             "1407Fête nationale;1508Assomption;0111Toussaint;1111Armistice 1918;"
                             "2512Noël;1104Pâques;1204Lundi de Pâques;2005Jeudi de l'Ascencion;"
                             "3005Pentecôte;3105Lundi de Pentecôte"));
    // The year is the text's leading digits; a text without digits is year 0.
    EXPECT_EQ(Liste_Jours_Feries(" 2024 "), Liste_Jours_Feries("2024"));
    EXPECT_EQ(Liste_Jours_Feries("2024abc"), Liste_Jours_Feries("2024"));
    // Even an empty text, read as year 0, and an out-of-range year still give all 13 entries.
    EXPECT_EQ(yearHolidays("").size(), 13);
    EXPECT_EQ(yearHolidays("999999").size(), 13);
}

TEST_F(Dates, HolidayLookupNamesTheFirstEntryOfTheDay) {
    const QStringList y2008 = yearHolidays("2008");
    // In 2008 Easter falls on 23 March, so Ascension (+39 days) lands on 1 May. The lookup returns
    // Fête du travail because the fixed holidays come first in the list.
    EXPECT_EQ(holidayName(y2008, "0105"), QStringLiteral("Fête du travail")); // also Ascension
    EXPECT_EQ(holidayName(y2008, "1407"), QStringLiteral("Fête nationale"));
    EXPECT_EQ(holidayName(y2008, "2512"), QStringLiteral("Noël"));
    // In 2024 Easter is 31 March, so Easter Monday is 1 April, found among the movable entries.
    EXPECT_EQ(holidayName(yearHolidays("2024"), "0104"), QStringLiteral("Lundi de Pâques"));
    EXPECT_EQ(holidayName(y2008, "0205"), std::nullopt);
    // An empty list names no day.
    EXPECT_EQ(holidayName({}, "0101"), std::nullopt);
}

TEST_F(Dates, StrictDayFirstReaderAndWriter) {
    // Only two-digit day, two-digit month and four-digit year separated by slashes are read, ten
    // characters in all, and the date must exist.
    EXPECT_EQ(parseDate("05/03/2004"), QDate(2004, 3, 5));
    EXPECT_EQ(parseDate("29/02/2024"), QDate(2024, 2, 29));
    EXPECT_EQ(parseDate("31/12/9999"), QDate(9999, 12, 31));
    // Refused: impossible days or months, one-digit fields, two-digit years, other separators or
    // field orders, any surrounding blank or newline, trailing text, year 0000, a sign, and
    // month-first 03/31/2024, whose month 31 does not exist.
    for (const char *bad :
         {"29/02/2023", "31/04/2024", "00/01/2024", "01/13/2024", "01/00/2024", "1/3/2004",
          "05/03/04", "05-03-2004", "2004/03/05", " 05/03/2004", "05/03/2004 ", "05/03/2004\n",
          "03/05/2004x", "ab/cd/efgh", "01/01/0000", "", "3/5/2004", "03/5/2004", "+5/03/2004",
          "05/03/+004", "03/31/2024"})
        EXPECT_EQ(parseDate(QString::fromLatin1(bad)), std::nullopt) << bad;
    // Only ASCII digits count, even though Unicode classes the full-width zero as a digit.
    EXPECT_EQ(parseDate(QStringLiteral("０5/03/2004")), std::nullopt); // full-width digit

    EXPECT_EQ(formatDate(QDate(2004, 3, 5)), "05/03/2004");
    // Years below 1000 are zero-padded to four digits, keeping the fixed ten-character form.
    EXPECT_EQ(formatDate(QDate(987, 12, 1)), "01/12/0987");
    EXPECT_EQ(formatDate(QDate()), "");
    // A five-digit year cannot fit the form, so it gives empty text, like an invalid date.
    EXPECT_EQ(formatDate(QDate(10000, 1, 1)), "");
    const QDate d(2030, 11, 30);
    EXPECT_EQ(parseDate(formatDate(d)), d);
}

// A study is due when its end date is strictly before today plus 14 days. With today 10 June 2024
// the bound is 24 June, so 23 June is due and 24 June is not.
TEST_F(Dates, StudyDueWhenItsEndIsEarlierThanTodayPlus14Days) {
    const QDate today(2024, 6, 10);
    struct Case {
        const char *end;
        bool due;
    } cases[] = {
        {"23/06/2024", true},  // 13 days ahead
        {"24/06/2024", false}, // exactly 14 days ahead: not yet
        {"25/06/2024", false},
        {"10/06/2024", true},  // ends today
        {"15/03/2023", true},  // ended last year: stays due
        {"01/01/2030", false},
        {"31/06/2024", false}, // not a date: never due
        {"06/2024", false},
        {"", false},
        {"24/6/2024", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isStudyDue(QString::fromLatin1(c.end), today), c.due) << c.end;
    // Across a year end.
    EXPECT_TRUE(isStudyDue("03/01/2025", QDate(2024, 12, 21)));
    // 21 December plus 14 days is 4 January 2025, so 3 January is due and 4 January is not.
    EXPECT_FALSE(isStudyDue("04/01/2025", QDate(2024, 12, 21)));
}

// The start question keeps any readable entry as typed. The end question accepts only dd/MM/yyyy
// or MM/yyyy and stores a full date, using day 01 for a month-year entry.
TEST_F(Dates, StudyDatesAsTyped) {
    struct Case {
        const char *typed;
        StudyDateEntry::Status start;
        StudyDateEntry::Status end;
        const char *storedEnd;
    } cases[] = {
        {"15/03/2008", StudyDateEntry::Ok, StudyDateEntry::Ok, "15/03/2008"},
        {"03/2008", StudyDateEntry::Ok, StudyDateEntry::Ok, "01/03/2008"},
        {"1/3/2008", StudyDateEntry::Ok, StudyDateEntry::BadForm, ""},
        {"3/2008", StudyDateEntry::Ok, StudyDateEntry::BadForm, ""},
        {"01/3/08", StudyDateEntry::Ok, StudyDateEntry::BadForm, ""}, // 7 characters
        {"01/03/08", StudyDateEntry::Ok, StudyDateEntry::BadForm, ""},
        {"31/02/2008", StudyDateEntry::Unreadable, StudyDateEntry::Unreadable, ""},
        {"13/2008", StudyDateEntry::Unreadable, StudyDateEntry::Unreadable, ""},
        {"mars 2008", StudyDateEntry::Unreadable, StudyDateEntry::Unreadable, ""},
        {"2008/03/15", StudyDateEntry::Unreadable, StudyDateEntry::Unreadable, ""},
        {"15/03/2008\n", StudyDateEntry::Unreadable, StudyDateEntry::Unreadable, ""},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        const StudyDateEntry s = readStudyStart(typed);
        EXPECT_EQ(s.status, c.start) << c.typed;
        // The stored start is compared with the typed text only when the entry was accepted.
        if (s.status == StudyDateEntry::Ok) {
            EXPECT_EQ(s.stored, typed) << c.typed; // a start is kept as typed
        }
        const StudyDateEntry e = readStudyEnd(typed);
        EXPECT_EQ(e.status, c.end) << c.typed;
        // A refused end, whether BadForm or Unreadable, stores empty text.
        EXPECT_EQ(e.stored, QString::fromLatin1(c.storedEnd)) << c.typed;
    }
    // What the end question stores is what the alert reads.
    EXPECT_TRUE(isStudyDue(readStudyEnd("06/2024").stored, QDate(2024, 5, 20)));
}
