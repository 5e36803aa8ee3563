#pragma once
// The doctor's absence days: his absence file in the database folder (one
// day "dd/mm/yyyy" a line, in the order they were entered), and the reading
// of the two date boxes that record a range of days.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace labo::absences {

// The start and end boxes ("dd/mm/yyyy", "_" in the places not typed), read.
struct AbsenceRange {
    enum Status {
        Ok,
        Incomplete,     // a box not wholly typed
        NotADate,       // `badText` is no calendar day
        EndBeforeStart
    };
    Status status = Incomplete;
    QDate start, end;
    QString badText;
};
AbsenceRange readRange(const QString &startText, const QString &endText);

// The days of the range, start first, "dd/mm/yyyy", up to the first one
// already among `listed` (compared as calendar days), which stops them.
struct RangeDays {
    QStringList days;
    bool stoppedAtListed = false;
};
RangeDays daysToRecord(const QDate &start, const QDate &end, const QStringList &listed);

class AbsenceFile {
public:
    // The doctor's file; nullopt when his name names none (see
    // agenda::absenceFile: the agenda reads the same file).
    static std::optional<AbsenceFile> of(const QString &databaseDir, const QString &doctor);

    const QString &path() const { return path_; }
    bool exists() const;
    // The lines that are not blank, oldest day first; none without a file;
    // nullopt when the file is there but cannot be read.
    std::optional<QStringList> dates() const;
    // Each change rewrites the whole file through a scratch file: false, and
    // the file as it was, when that failed.
    bool append(const QStringList &days) const;
    bool remove(const QString &date) const; // every line that is this day
    bool removeAll() const;                 // true when no file is left

private:
    explicit AbsenceFile(QString path) : path_(std::move(path)) {}
    QString path_;
};

} // namespace labo::absences
