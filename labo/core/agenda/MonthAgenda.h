#pragma once
// The month agenda without its grid: for the selected doctor, month and year,
// one entry per day with its French names, its count of appointments, and
// whether it is full (the weekday's maximum reached) or an absence day.
#include "common/WeekdayMaxima.h"
#include "labo/core/DbFailure.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace common {
class SettingsStore;
namespace db {
class Database;
}
} // namespace common

namespace labo::agenda {

// The main window's selections the agenda is drawn from.
struct Selection {
    QString doctor;      // the doctors list's text, "" without a doctor
    QString month;       // the month list's text ("Mars"), "" without a month
    int monthIndex = -1; // the month list's position
    QString year;        // the year list's text
};

struct AgendaDay {
    QString dayName;    // "lundi" ... "dimanche"
    QString day;        // "05"
    QString monthShort; // "mars"
    QString year;       // "2024"
    QString date;       // "05/03/2024"
    int appointments = 0;
    bool full = false;   // the weekday's maximum is reached
    bool absent = false; // listed in the doctor's absence file
};

struct Agenda {
    common::WeekdayMaxima maxima{}; // Monday first
    QStringList holidays;          // the year's holidays, "ddmm" + name
    std::vector<AgendaDay> days;   // day d at d - 1; none without a month
    std::optional<DbFailure> failure; // the month could not be read (no day then)
    // The doctor's absence file is there but could not be read (its days are
    // then not marked): why, naming it.
    std::optional<QString> absencesUnread;
};

// Whether a day of weekday `jour` ("lundi"...) is full with `nb` appointments:
// nb reaches that weekday's maximum. An unset maximum (0) makes every such
// day full; any other text is never full.
bool Jour_Complet(const common::WeekdayMaxima &maxima, const QString &jour, int nb);

// "Absences" + doctor + ".txt" in the database folder; nullopt for a name
// that would lead out of it (a separator in the name), or while the folder
// is not known.
std::optional<QString> absenceFile(const QString &databaseDir, const QString &doctor);
// The days "dd/mm/yyyy" of the doctor's absence file (lines trimmed); empty
// when there is no file, nullopt when it is there and cannot be read.
std::optional<QSet<QString>> absenceDays(const QString &databaseDir, const QString &doctor);

// The whole month. While the database is not open (before the start-up
// opens it) the month shows without appointments.
Agenda computeAgenda(const Selection &selection, const common::db::Database &base,
                     const common::SettingsStore &settings, const QString &databaseDir);

} // namespace labo::agenda
