#pragma once
// Dates as the system writes them ("dd/mm/yyyy"), the sortable year-first
// form, French month and weekday names, and the French public holidays.
// Everything here uses fixed forms and fixed French tables: nothing depends
// on the system or default locale.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace common {

// "Janvier" ... "Décembre", as the month list shows them; index 0 is January.
extern const std::array<QString, 12> MonthNames;
// "janv." ... "déc.", the agenda's short month names (display only).
extern const std::array<QString, 12> ShortMonthNames;
// "lundi" ... "dimanche"; index 0 is Monday, as QDate::dayOfWeek() - 1. They
// are also the keys of the weekday maxima.
extern const std::array<QString, 7> WeekdayNames;

// "dd/mm/yyyy" -> "yyyy/mm/dd", cut by position only: text of another shape
// gives a meaningless result, never a failure.
QString Date_AMJ(const QString &dayFirst);
// "yyyy/mm/dd" -> "dd/mm/yyyy", cut by position only.
QString Date_JMA(const QString &yearFirst);

// "Mars" -> "03"; exact comparison (case and accents count); "" when unknown.
QString Numero_Mois(const QString &name);
// 1..12 -> "Janvier".."Décembre"; "" outside.
QString monthName(int month);
// 1..12 -> "janv.".."déc."; "" outside.
QString abbreviatedMonthName(int month);
// The weekday of a valid date, "lundi".."dimanche"; "" for an invalid date.
QString weekdayName(const QDate &date);

bool isLeapYear(int year); // Gregorian rule
// Days of month 1..12 of the year; 0 for another month.
int daysInMonth(int month, int year);
// Days of the month named in upper case ("FÉVRIER", as the month list's text
// turned to upper case); 0 for any other text, mixed case included.
int16_t Nb_Jours_Mois(const QString &upperName, int year);

// Easter Sunday of the year (anonymous Gregorian computus). Invalid for a
// year QDate cannot hold (0).
QDate Date_Paques(int16_t year);

// The year's 13 public holidays, each "ddmm" + name, joined by ";" without a
// trailing ";": the eight fixed ones, then Easter, Easter Monday, Ascension,
// Pentecost and Whit Monday. The year is the text's leading digits (0 when
// there are none), held in the 16-bit range.
QString Liste_Jours_Feries(const QString &year);
// The same list split at ";" (what the agenda keeps for the booking).
QStringList yearHolidays(const QString &year);
// The name of the first entry whose "ddmm" is `ddmm`, in list order; nullopt
// when the day is no holiday.
std::optional<QString> holidayName(const QStringList &holidays, const QString &ddmm);

// Strict "dd/mm/yyyy": exactly ten characters, ASCII digits, "/" at the third
// and sixth place, a real calendar day. Anything else is nullopt.
std::optional<QDate> parseDate(const QString &text);
// A valid date of years 1..9999 as "dd/mm/yyyy"; "" otherwise.
QString formatDate(const QDate &date);

// A study's end date is due for the alert when it is earlier than today plus
// 14 days (an ended study stays due). An end date that does not read as
// "dd/mm/yyyy" is never due.
bool isStudyDue(const QString &endDate, const QDate &today);

// A study date as typed in the new-study questions.
struct StudyDateEntry {
    enum Status {
        Ok,         // `stored` holds the text to store
        Unreadable, // not a date: "La date a été mal inscrite, ou n'est pas valide !"
        BadForm     // an end date that is a date, but neither dd/mm/yyyy nor mm/yyyy:
                    // "La date a été mal inscrite !"
    };
    Status status = Unreadable;
    QString stored;
};
// Start date: any date form ("dd/mm/yyyy", "mm/yyyy", or with one-digit day or
// month, or a two-digit year) is stored as typed.
StudyDateEntry readStudyStart(const QString &typed);
// End date: "dd/mm/yyyy" is stored as typed, "mm/yyyy" as "01/" + mm/yyyy;
// any other date form is BadForm.
StudyDateEntry readStudyEnd(const QString &typed);

} // namespace common
