#include "labo/core/absences/AbsenceFile.h"

#include "common/Dates.h"
#include "common/TextFile.h"
#include "labo/core/agenda/MonthAgenda.h"

#include <QFile>
#include <algorithm>

namespace labo::absences {

// Reads the start and end date boxes into an `AbsenceRange`.
AbsenceRange readRange(const QString &startText, const QString &endText) {
    AbsenceRange r;
    // An empty box, or one still holding a "_" placeholder, leaves the default `Incomplete` status
    // with no dates set.
    for (const QString *t : {&startText, &endText})
        if (t->isEmpty() || t->contains(u'_'))
            return r;
    const auto start = common::parseDate(startText);
    const auto end = common::parseDate(endText);
    if (!start || !end) {
        r.status = AbsenceRange::NotADate;
        // When both boxes fail to parse, the start box's text is the one reported.
        r.badText = start ? endText : startText;
        return r;
    }
    r.start = *start;
    r.end = *end;
    // Equal start and end is `Ok` and stands for a single day.
    r.status = r.end < r.start ? AbsenceRange::EndBeforeStart : AbsenceRange::Ok;
    return r;
}

RangeDays daysToRecord(const QDate &start, const QDate &end, const QStringList &listed) {
    QList<QDate> already;
    // Listed lines that do not parse as dates are ignored.
    for (const QString &l : listed)
        if (const auto d = common::parseDate(l.trimmed()))
            already << *d;
    RangeDays r;
    // With a range of the 1st to the 3rd and the 2nd already listed, only the 1st is returned and
    // `stoppedAtListed` is set. `isValid` ends the loop if `addDays` runs past the last
    // representable date.
    for (QDate d = start; d.isValid() && d <= end; d = d.addDays(1)) {
        if (already.contains(d)) {
            r.stoppedAtListed = true;
            break;
        }
        r.days << common::formatDate(d);
    }
    return r;
}

std::optional<AbsenceFile> AbsenceFile::of(const QString &databaseDir, const QString &doctor) {
    const auto path = agenda::absenceFile(databaseDir, doctor);
    if (!path)
        return std::nullopt;
    return AbsenceFile(*path);
}

bool AbsenceFile::exists() const { return QFile::exists(path_); }

std::optional<QStringList> AbsenceFile::dates() const {
    // A missing file is an empty list, not a read failure.
    if (!exists())
        return QStringList();
    auto lines = common::readLines(path_);
    if (!lines)
        return std::nullopt;
    QStringList out;
    for (const QString &l : *lines)
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    // Year first, the day's text sorts as the day.
    std::stable_sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        // `Date_AMJ` gives a year-first key, so text order is calendar order. The stable sort
        // keeps entry order among equal days.
        return QString::compare(common::Date_AMJ(a), common::Date_AMJ(b), Qt::CaseInsensitive) < 0;
    });
    return out;
}

bool AbsenceFile::append(const QStringList &days) const {
    // An empty list succeeds without touching the file.
    return days.isEmpty() || common::appendLines(path_, days);
}

bool AbsenceFile::remove(const QString &date) const {
    if (!exists())
        return true;
    const auto lines = common::readLines(path_);
    if (!lines)
        return false;
    QStringList kept;
    for (const QString &l : *lines)
        if (l.trimmed() != date.trimmed())
            kept << l;
    // When no line matched, the file is not rewritten.
    return kept.size() == lines->size() || common::writeLines(path_, kept);
}

// A missing file counts as success.
bool AbsenceFile::removeAll() const { return !exists() || QFile::remove(path_); }

} // namespace labo::absences
