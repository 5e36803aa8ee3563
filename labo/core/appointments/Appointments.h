#pragma once
// The appointments of a doctor with the laboratories, without widgets: the
// lines of the three appointment lists, the yearly count against the
// allowance, the checks and the writing of a booking, the cancellation and
// the missed appointment. Each reads and writes through the connection. A
// read that fails gives its failure, never an empty answer: the command it
// feeds stops and says so.
#include "common/db/DataControl.h"
#include "labo/core/DbFailure.h"
#include "platform/services/LineSource.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace labo::appointments {

// The laboratory and the doctor an appointment joins, as the lists show them.
struct Pair {
    QString doctor;
    QString laboratory;
};

// The pair's rows of `Visite`, and its visit of a day "dd/mm/yyyy".
common::db::RecordSource pairVisits(const Pair &p);
common::db::RecordSource pairVisit(const Pair &p, const QString &date);
// The date "dd/mm/yyyy" of the row `i` of `Visite`'s rows.
QString dateOf(const common::db::Rows &rows, int i);

// "Les rendez-vous de <laboratory> avec <doctor> n'ont pas pu être lus",
// without a stop: what a failed read of the pair's appointments says.
QString pairUnread(const Pair &p);

// "  (14h30)" for a stored hour; "" without one.
QString hourPart(const QString &hour);

// The laboratory's appointments with the doctor, newest date first: "dd/mm/yyyy"
// and the hour part. None before the database opens.
Read<QStringList> appointmentDates(const common::db::Database &base, const Pair &p);

// The history's lines: each appointment's day and laboratory, its line made
// when shown; a line given as text (a booking's) is kept as such.
class HistoryLines : public platform::LineSource {
public:
    void append(int day, int name) { entries_.push_back({day, name}); } // day: yyyymmdd
    void reserve(size_t n) { entries_.reserve(n); }
    QStringList names; // the laboratories, by the number the lines give them

    int count() const override { return int(entries_.size()); }
    QString line(int index) const override;
    void insert(int index, const QString &text) override;
    void remove(int index) override;
    QStringList widestCandidates() const override;

private:
    struct Entry {
        int day;
        int name; // -1 - n: the n-th text kept
    };
    std::vector<Entry> entries_;
    QStringList texts_;
};

struct TodayAndHistory {
    QStringList today; // today's laboratories with their hour part
    // "dd/mm/yyyy  LABO", newest first, each line made when shown; never null.
    std::shared_ptr<platform::LineSource> history = std::make_shared<HistoryLines>();
};
// The doctor's appointments of today and before today, read from the index
// that holds them.
// Rows whose day, month and year do not form a date are in neither list.
// None before the database opens.
Read<TodayAndHistory> todayAndHistory(const common::db::Database &base, const QString &doctor,
                                      const QDate &today);
// A doctor's two lists as read on a day, with the file's state then: what the
// start reads early for its start-up doctor.
struct DoctorLists {
    QString doctor;
    QDate today;
    common::db::ChangeStamp stamp;
    TodayAndHistory lists;
};
// Today's lines alone, in the same order.
Read<QStringList> todayList(const common::db::Database &base, const QString &doctor, const QDate &today);
// The history's line of an appointment, and where it goes among `count`
// lines read by `lineAt`: where a new reading of the history would put it.
QString historyLine(const QString &date, const QString &laboratory);
int historyPlace(int count, const std::function<QString(int)> &lineAt, const QString &line);

// A day's appointments of the doctor as the agenda and the hour dialog tell
// them: the date, the number of laboratories and one laboratory a line, with
// its hour part; "" when there is none.
Read<QString> dayList(const common::db::Database &base, const QString &doctor, const QString &day,
                      const QString &month, const QString &year);
// The same, or "Aucun rendez-vous n'est pris pour cette journée.", or why
// the day could not be read.
QString dayText(const common::db::Database &base, const QString &doctor,
                     const QString &day, const QString &month, const QString &year);

// The products presented at the pair's visit of that day ("dd/mm/yyyy"),
// one name a line; "" when none were recorded or there is no such visit.
Read<QString> presentedProducts(const common::db::Database &base, const Pair &p, const QString &date);
// What a failed read of them says.
QString presentedProductsUnread(const QString &date, const QString &laboratory);

// The booking date box's mask: the day to type, the month and the year
// fixed ("##/0\9/201\9").
QString monthMask(int monthPosition); // the month list's position, from 0
QString yearMask(const QString &year);   // the year list's text
QString dateMask(const QString &monthMask, const QString &yearMask);

// The appointments of the pair in the year, past and future.
Read<int> yearlyCount(const common::db::Database &base, const Pair &p, const QString &year);
// The message the count gives against the allowance as stored: at it and
// over it; nothing under it, and nothing when the allowance is not a whole
// number (an empty one included).
std::optional<QString> countMessage(const QString &allowance, int n, const QString &laboratory,
                                     const QString &year);

// A booking as "Enregistrer" reads it, once.
struct Booking {
    Pair pair;
    QString date;      // the date box's text, "dd/mm/yyyy" when typed in full
    QString monthName; // the month list's text ("Mars")
    QString year;      // the year list's text
    QString day() const { return date.left(2); }
};
// Whether the date box holds a day of the selected month and year.
bool validDate(const Booking &r);
// Which of the doctor's lists the booked row joins, as a reading of the
// row written would place it, and its line there.
enum class Listing { None, Today, History };
Listing listingOf(const Booking &r, const QDate &today);
QString historyLineOf(const Booking &r);
// Why the booking is refused (a second appointment of the pair that day, a
// public holiday), in the message to show; nothing when it may go on.
Read<std::optional<QString>> refusal(const common::db::Database &base, const Booking &r,
                                     const QStringList &holidays);
// The refusal of a second appointment of the pair that day.
QString sameDayRefusal(const Booking &r);
// Adds the Visite row; false on a database failure (base.lastError(); a key
// refusal when the pair was booked that day meanwhile).
bool record(common::db::Database &base, const Booking &r, const QString &hour);

// Cancels the pair's appointment of the day: the Visite row copied into
// Visite_Tmp (its first six columns, Null ones left Null), then deleted, in
// one transaction.
enum class Cancellation { Done, NotFound, Failed };
Cancellation cancel(common::db::Database &base, const Pair &p, const QString &date);

// The pair's latest appointment dated today or earlier.
struct LastAppointment {
    bool none = true;          // the pair has no appointment at all
    std::optional<QDate> date; // none when every appointment is after today
};
Read<LastAppointment> lastAppointment(const common::db::Database &base, const Pair &p,
                                      const QDate &today);
// Records the missed appointment in one transaction: the Visite row of that
// day deleted, and the pair's Passage row (held by `passage`) marked absent
// with that date. The failure, with nothing changed, when it could not be
// done or `passage` does not hold the pair's row; nothing when recorded.
std::optional<DbFailure> markMissed(common::db::Database &base, common::db::DataControl &passage, const Pair &p,
                                    const QDate &date);
// Stores that the representative came after all (the box unticked by hand);
// the failure, or nothing when stored.
std::optional<DbFailure> clearMissed(common::db::DataControl &passage, const Pair &p);

} // namespace labo::appointments
