#include "labo/core/agenda/MonthAgenda.h"

#include "common/Dates.h"
#include "common/SettingsStore.h"
#include "common/TextFile.h"
#include "common/db/Database.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace labo::agenda {

bool Jour_Complet(const common::WeekdayMaxima &maxima, const QString &jour, int nb) {
    for (size_t d = 0; d < common::WeekdayNames.size(); ++d)
        if (jour == common::WeekdayNames[d])
            return nb >= maxima[d];
    return false;
}

std::optional<QString> absenceFile(const QString &databaseDir, const QString &doctor) {
    // Doctors' names come from a file anyone may edit: a separator would
    // name a file outside the database folder.
    if (doctor.contains(u'/') || doctor.contains(u'\\') || doctor.contains(QChar(0)))
        return std::nullopt;
    if (databaseDir.isEmpty()) // not known yet: never the working folder
        return std::nullopt;
    return QDir(databaseDir).filePath(QStringLiteral("Absences") + doctor + QStringLiteral(".txt"));
}

std::optional<QSet<QString>> absenceDays(const QString &databaseDir, const QString &doctor) {
    QSet<QString> days;
    const auto path = absenceFile(databaseDir, doctor);
    // A link leading nowhere is no file either.
    if (!path || !QFileInfo::exists(*path))
        return days;
    const auto lines = common::readLines(*path);
    if (!lines)
        return std::nullopt;
    for (const QString &l : *lines)
        days.insert(l.trimmed());
    return days;
}

namespace {

// The month's appointments per day text ("05"), compared exactly as stored,
// counted from the index that holds the day, without reading the
// appointments themselves.
std::optional<QHash<QString, int>> countByDay(const Selection &selection, const common::db::Database &base,
                                                 std::optional<DbFailure> &failure) {
    QHash<QString, int> counts;
    if (!base.isOpen())
        return counts;
    using common::db::RecordSource;
    using common::db::Table;
    // The name followed by a blank: the comparison ignores trailing blanks.
    const RecordSource month = RecordSource(Table::Visite)
                                   .where("Mois", common::Numero_Mois(selection.month))
                                   .where("An", selection.year)
                                   .where("Medecin", selection.doctor + u' ');
    QHash<QByteArray, int> perDay; // the day texts as stored, few and repeated
    if (!base.scan(month, {"Jour"}, [&](const common::db::ScannedRow &r) {
            const QUtf8StringView day = r.text(0);
            ++perDay[QByteArray(day.data(), day.size())];
        })) {
        failure = DbFailure::of(base);
        return std::nullopt;
    }
    for (auto it = perDay.cbegin(); it != perDay.cend(); ++it)
        counts.insert(QString::fromUtf8(it.key()), it.value());
    return counts;
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

Agenda computeAgenda(const Selection &selection, const common::db::Database &base,
                     const common::SettingsStore &settings, const QString &databaseDir) {
    Agenda a;
    const auto absences = absenceDays(databaseDir, selection.doctor);
    if (!absences) {
        const QString path = *absenceFile(databaseDir, selection.doctor);
        a.absencesUnread = common::readRefusal(path).value_or(
            QStringLiteral("Le fichier '%1' ne peut pas être lu.").arg(QDir::toNativeSeparators(path)));
    }
    a.maxima = common::readWeekdayMaxima(settings, selection.doctor);
    a.holidays = common::yearHolidays(selection.year);

    const auto counts = countByDay(selection, base, a.failure);
    if (!counts)
        return a;

    const int year = selection.year.right(4).toInt();
    const int monthNumber = common::Numero_Mois(selection.month).toInt();
    // A text that is none of the twelve names (exactly) shows no day.
    const int dayCount = monthNumber ? common::Nb_Jours_Mois(selection.month.toUpper(), year) : 0;
    a.days.reserve(size_t(dayCount));
    for (int d = 1; d <= dayCount; ++d) {
        const QDate date(year, monthNumber, d);
        AgendaDay j;
        j.dayName = common::weekdayName(date);
        j.day = twoDigits(d);
        j.monthShort = common::abbreviatedMonthName(monthNumber);
        j.year = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
        j.date = common::formatDate(date);
        j.appointments = counts->value(j.day);
        j.full = Jour_Complet(a.maxima, j.dayName, j.appointments);
        j.absent = !j.date.isEmpty() && absences && absences->contains(j.date);
        a.days.push_back(j);
    }
    return a;
}

} // namespace labo::agenda
