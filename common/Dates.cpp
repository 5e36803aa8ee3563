/*
 * Calendar helpers in French: month and weekday names, conversions between day-first and
 * year-first date text, month lengths, Easter and the public holidays, and checks of typed study
 * dates. Holidays flow from easterDayMonth through addDays into Liste_Jours_Feries, which packs
 * fixed and movable feasts as "ddmmName" entries separated by ';'. yearHolidays splits that
 * string, and holidayName finds an entry by its first four characters. Typed dates pass
 * readLooseDate to be readable; parseDate then accepts only the strict dd/MM/yyyy form.
 */
#include "common/Dates.h"

#include <QRegularExpression>
#include <algorithm>

namespace common {

const std::array<QString, 12> MonthNames = {
    QStringLiteral("Janvier"),   QStringLiteral("Février"), QStringLiteral("Mars"),
    QStringLiteral("Avril"),     QStringLiteral("Mai"),     QStringLiteral("Juin"),
    QStringLiteral("Juillet"),   QStringLiteral("Août"),    QStringLiteral("Septembre"),
    QStringLiteral("Octobre"),   QStringLiteral("Novembre"), QStringLiteral("Décembre"),
};

const std::array<QString, 12> ShortMonthNames = {
    QStringLiteral("janv."), QStringLiteral("févr."), QStringLiteral("mars"),
    QStringLiteral("avr."),  QStringLiteral("mai"),   QStringLiteral("juin"),
    QStringLiteral("juil."), QStringLiteral("août"),  QStringLiteral("sept."),
    QStringLiteral("oct."),  QStringLiteral("nov."),  QStringLiteral("déc."),
};

const std::array<QString, 7> WeekdayNames = {
    QStringLiteral("lundi"),    QStringLiteral("mardi"),    QStringLiteral("mercredi"),
    QStringLiteral("jeudi"),    QStringLiteral("vendredi"), QStringLiteral("samedi"),
    QStringLiteral("dimanche"),
};

namespace {

// Zero-pads to two digits: 7 gives "07"; numbers above 99 keep all their digits.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// An empty view fails, so a missing field is never taken as digits.
bool allAsciiDigits(QStringView s) {
    return !s.isEmpty() &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

struct DayMonth {
    int day;
    int month;
};

// The computus in the 16-bit arithmetic it was designed for: every
// intermediate value stays small, and division truncates as in the original.
DayMonth easterDayMonth(int16_t y) {
    // Worked for 2024: a = 10, b = 20, c = 24, h = 4, l = 5, m = 0, so n = 123. That gives month
    // 123 / 31 = 3 and day 123 % 31 + 1 = 31, that is 31 March.
    const int a = y % 19, b = y / 100, c = y % 100;
    const int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    return {n % 31 + 1, n / 31};
}

// Easter falls between 22 March and 25 April, so its feasts up to 50 days on
// stay between March and June, whose lengths do not depend on the year.
DayMonth addDays(DayMonth dm, int days) {
    dm.day += days;
    // Year 2001 stands for any non-leap year, since only March to June are reached. Easter 2024
    // plus 39 is day 70 of March, then 39 of April, then 9 May. A month past 12 has length 0,
    // which ends the loop.
    for (int len; (len = daysInMonth(dm.month, 2001)) > 0 && dm.day > len; ++dm.month)
        dm.day -= len;
    return dm;
}

// Skips leading spaces and tabs and reads the digits that follow, clamped at INT16_MAX so the
// int16_t cannot overflow. "2024x" gives 2024, and text without leading digits gives 0.
int16_t leadingYear(const QString &text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    long long year = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        year = std::min<long long>(year * 10 + (text[i].unicode() - u'0'), INT16_MAX);
    return static_cast<int16_t>(year);
}

// The forms a typed study date may take: one- or two-digit day and month,
// two- or four-digit year, or month and four-digit year alone.
std::optional<QDate> readLooseDate(const QString &text) {
    static const QRegularExpression dayMonthYear(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{1,2})/([0-9]{1,2})/([0-9]{2}|[0-9]{4})")));
    static const QRegularExpression monthYear(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{1,2})/([0-9]{4})")));
    auto year = [](const QString &y) {
        const int v = y.toInt();
        if (y.size() == 4)
            return v;
        // "25" gives 2025 and "85" gives 1985.
        return v < 30 ? 2000 + v : 1900 + v; // the usual two-digit window
    };
    QDate date;
    if (const auto m = dayMonthYear.match(text); m.hasMatch())
        date = QDate(year(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    else if (const auto m = monthYear.match(text); m.hasMatch())
        date = QDate(year(m.captured(2)), m.captured(1).toInt(), 1);
    // An impossible date such as 31/02/2024 makes QDate invalid, and the text counts as
    // unreadable.
    if (!date.isValid() || date.year() < 1)
        return std::nullopt;
    return date;
}

} // namespace

// Day-first to year-first without checks: "25/12/2024" gives "2024/12/25"; any other layout yields
// scrambled text.
QString Date_AMJ(const QString &dayFirst) {
    return dayFirst.right(4) + u'/' + dayFirst.mid(3, 2) + u'/' + dayFirst.left(2);
}

// "2024/12/25" gives "25/12/2024".
QString Date_JMA(const QString &yearFirst) {
    return yearFirst.right(2) + u'/' + yearFirst.mid(5, 2) + u'/' + yearFirst.left(4);
}

// The match is exact and case-sensitive: "Décembre" gives "12", and any other spelling gives an
// empty string.
QString Numero_Mois(const QString &name) {
    for (int i = 0; i < 12; ++i)
        if (name == MonthNames[i])
            return twoDigits(i + 1);
    return {};
}

QString monthName(int month) {
    return month >= 1 && month <= 12 ? MonthNames[month - 1] : QString();
}

QString abbreviatedMonthName(int month) {
    return month >= 1 && month <= 12 ? ShortMonthNames[month - 1] : QString();
}

// QDate counts Monday as 1, so Monday maps to index 0.
QString weekdayName(const QDate &date) {
    return date.isValid() ? WeekdayNames[date.dayOfWeek() - 1] : QString();
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int month, int year) {
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// Matches uppercased names only: "FÉVRIER" with 2024 gives 29, and an unknown name gives 0.
int16_t Nb_Jours_Mois(const QString &upperName, int year) {
    for (int i = 0; i < 12; ++i)
        if (upperName == MonthNames[i].toUpper())
            return static_cast<int16_t>(daysInMonth(i + 1, year));
    return 0;
}

QDate Date_Paques(int16_t year) {
    const DayMonth e = easterDayMonth(year);
    return QDate(year, e.month, e.day);
}

QString Liste_Jours_Feries(const QString &year) {
    static const QString fixes = QStringLiteral(
        "0101Jour de l'an;0105Fête du travail;0805Victoire 1945;1407Fête nationale;"
        "1508Assomption;0111Toussaint;1111Armistice 1918;2512Noël;");
    static const struct {
        int offset;
        const char16_t *name;
    } mobiles[] = {
        {0, u"Pâques"},     {1, u"Lundi de Pâques"},     {39, u"Jeudi de l'Ascencion"},
        {49, u"Pentecôte"}, {50, u"Lundi de Pentecôte"},
    };
    // The year goes through leadingYear, so " 2024" works the same as "2024".
    const DayMonth easter = easterDayMonth(leadingYear(year));
    QStringList entries;
    for (const auto &f : mobiles) {
        const DayMonth dm = addDays(easter, f.offset);
        entries << twoDigits(dm.day) + twoDigits(dm.month) + QString::fromUtf16(f.name);
    }
    // The fixed part already ends with ';' and the join adds none at the end, so splitting leaves
    // no empty entry. For 2024 the string ends "3103Pâques;0104Lundi de Pâques;0905…;1905…;2005…".
    return fixes + entries.join(u';');
}

QStringList yearHolidays(const QString &year) { return Liste_Jours_Feries(year).split(u';'); }

// The key is day first, month second: "2512" gives "Noël". The first matching entry wins.
std::optional<QString> holidayName(const QStringList &holidays, const QString &ddmm) {
    for (const QString &entry : holidays)
        if (entry.size() >= 4 && entry.left(4) == ddmm)
            return entry.mid(4);
    return std::nullopt;
}

// Exactly ten characters in dd/MM/yyyy; "1/2/2024" is rejected here even though readLooseDate
// accepts it.
std::optional<QDate> parseDate(const QString &text) {
    if (text.size() != 10 || text[2] != u'/' || text[5] != u'/')
        return std::nullopt;
    const QStringView t(text);
    if (!allAsciiDigits(t.mid(0, 2)) || !allAsciiDigits(t.mid(3, 2)) || !allAsciiDigits(t.mid(6, 4)))
        return std::nullopt;
    const QDate date(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.mid(0, 2).toInt());
    if (!date.isValid() || date.year() < 1)
        return std::nullopt;
    return date;
}

QString formatDate(const QDate &date) {
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return {};
    return twoDigits(date.day()) + u'/' + twoDigits(date.month()) + u'/' +
           QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

// Due when the end falls before today plus 14 days: already past, or within the next 13 days. An
// unreadable end date is never due.
bool isStudyDue(const QString &endDate, const QDate &today) {
    const auto end = parseDate(endDate);
    return end && *end < today.addDays(14);
}

// The typed text is kept as typed, not normalised.
StudyDateEntry readStudyStart(const QString &typed) {
    if (!readLooseDate(typed))
        return {StudyDateEntry::Unreadable, {}};
    return {StudyDateEntry::Ok, typed};
}

StudyDateEntry readStudyEnd(const QString &typed) {
    if (!readLooseDate(typed))
        return {StudyDateEntry::Unreadable, {}};
    if (parseDate(typed))
        return {StudyDateEntry::Ok, typed};
    static const QRegularExpression monthYear(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{2}/[0-9]{4}")));
    // Month and year alone become the first of that month: "12/2024" gives "01/12/2024". The month
    // needs two digits here, so "3/2024" and loose forms like "1/12/24" end as BadForm.
    if (monthYear.match(typed).hasMatch())
        return {StudyDateEntry::Ok, QStringLiteral("01/") + typed};
    return {StudyDateEntry::BadForm, {}};
}

} // namespace common
