/*
 * Reads and writes a doctor's appointments with the laboratories through the database layer: a
 * pair's date lines, today's list and the history, a day's summary, the yearly count, the checks
 * and row of a booking, cancellation and missed visits. Rows read by position use the Visite
 * column enum. Sorted readings rely on newestFirst's date order, so a day's rows arrive together;
 * sortSameDate and todayAndHistory then reorder each day's group by laboratory. A read that fails
 * returns its DbFailure taken from the base. HistoryLines keeps day numbers and laboratory ids and
 * builds each "dd/mm/yyyy  LABO" line only when asked, and historyPlace finds a new line's slot in
 * that same order.
 */
#include "labo/core/appointments/Appointments.h"

#include "platform/services/FrenchOrder.h"
#include "common/Dates.h"
#include "common/db/Collation.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace labo::appointments {

using common::db::Database;
using common::db::DataControl;
using common::db::RecordSource;
using common::db::Rows;
using common::db::Table;

namespace {

// Visite's columns by position.
enum : int { Medecin, Labo, Jour, Mois, An, ProduitsPresentes, Heure };

} // namespace

// Reads the columns by position, so the rows must come from a select of Visite in its column
// order.
QString dateOf(const Rows &rows, int i) {
    return rows.text(i, Jour) + QLatin1Char('/') + rows.text(i, Mois) + QLatin1Char('/') + rows.text(i, An);
}

RecordSource pairVisits(const Pair &p) {
    return RecordSource(Table::Visite).where("Labo", p.laboratory).where("Medecin", p.doctor);
}

RecordSource pairVisit(const Pair &p, const QString &date) {
    // Cuts the date by fixed offsets, so it must be exactly "dd/mm/yyyy"; any other shape filters
    // on the wrong pieces.
    return pairVisits(p).where("Jour", date.mid(0, 2)).where("Mois", date.mid(3, 2)).where("An", date.mid(6, 4));
}

namespace {

// Newest date first: the index on the date columns delivers the rows sorted.
RecordSource newestFirst(const RecordSource &s) {
    return s.orderBy("An", true).orderBy("Mois", true).orderBy("Jour", true);
}

struct Line {
    QString date; // dd/mm/yyyy
    QString suite;
};

// Lines come newest date first; within one date the rest of the line goes in
// descending list order, as reading the sorted buffer backwards gives it.
// Equal keys come back in the reverse of their arrival.
void sortSameDate(std::vector<Line> &lines) {
    // Groups are runs of equal date text, which needs the lines already grouped by date, as
    // newestFirst's order gives them.
    auto first = lines.begin();
    while (first != lines.end()) {
        auto last = std::find_if(first, lines.end(),
                                 [&](const Line &l) { return l.date != first->date; });
        if (last - first > 1) {
            // Reversing before a stable sort leaves compare-equal suites in the reverse of their
            // arrival: A1, B, A2 with A1 equal to A2 becomes A2, B, A1, then sorts to B, A2, A1.
            std::reverse(first, last);
            std::stable_sort(first, last, [](const Line &a, const Line &b) {
                return platform::compareNames(a.suite, b.suite) > 0;
            });
        }
        first = last;
    }
}

template <class T>
Read<T> failed(const Database &base) {
    // A default value paired with the base's failure, so callers cannot take the value for a real
    // empty answer.
    return {T{}, DbFailure::of(base)};
}

} // namespace

QString pairUnread(const Pair &p) {
    return QStringLiteral("Les rendez-vous de ") + p.laboratory + QStringLiteral(" avec ") + p.doctor +
           QStringLiteral(" n'ont pas pu être lus");
}

QString hourPart(const QString &hour) {
    return hour.isEmpty() ? QString() : QStringLiteral("  (") + hour + QLatin1Char(')');
}

Read<QStringList> appointmentDates(const Database &base, const Pair &p) {
    std::vector<Line> lines;
    // Before the database opens, as without a pair, there is nothing to list.
    if (p.doctor.isEmpty() || p.laboratory.isEmpty() || !base.isOpen())
        return {};
    // The date order of this reading is what lets sortSameDate treat each date's lines as one run.
    const std::optional<Rows> rows = base.select(newestFirst(pairVisits(p)));
    if (!rows)
        return failed<QStringList>(base);
    for (int i = 0; i < rows->size(); ++i)
        lines.push_back({dateOf(*rows, i), hourPart(rows->text(i, Heure))});
    sortSameDate(lines);
    Read<QStringList> out;
    out.value.reserve(qsizetype(lines.size()));
    for (const Line &l : lines)
        out.value << l.date + l.suite;
    return out;
}

namespace {

// The doctor's appointments, newest first; within a day the laboratories
// come as the index holds them, which a reading of today's alone repeats.
RecordSource doctorVisits(const QString &doctor) {
    // Labo is ordered after the date columns, so each day's rows stay together and come in one
    // order for both the full reading and todayList's.
    return newestFirst(RecordSource(Table::Visite).where("Medecin", doctor)).orderBy("Labo", true);
}

// True only for exactly n ASCII digits; an empty text passes only when n is 0.
bool digits(QUtf8StringView t, qsizetype n) {
    if (t.size() != n)
        return false;
    for (const char c : t)
        if (c < '0' || c > '9')
            return false;
    return true;
}

int number(QUtf8StringView t) {
    int n = 0;
    // Assumes digits() has already checked every character; any other byte would add a meaningless
    // value.
    for (const char c : t)
        n = n * 10 + (c - '0');
    return n;
}

// yyyymmdd of a stored day, month and year that form a date ("dd", "mm",
// "yyyy" as the dates are written), else 0.
int dayNumber(QUtf8StringView day, QUtf8StringView month, QUtf8StringView year) {
    if (!digits(day, 2) || !digits(month, 2) || !digits(year, 4))
        return 0;
    const int d = number(day), m = number(month), y = number(year);
    // Yields a comparable yyyymmdd integer, so later days give larger numbers; an impossible day
    // such as month 13 or year 0000 gives 0.
    return y >= 1 && QDate::isValid(y, m, d) ? y * 10000 + m * 100 + d : 0;
}

int dayNumber(const QDate &d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// Of a history line "dd/mm/yyyy  LABO".
int dayNumber(QStringView line) {
    // Reads fixed offsets of a history line; a text of another shape gives pieces of 0 from toInt,
    // never an error.
    return line.mid(6, 4).toInt() * 10000 + line.mid(3, 2).toInt() * 100 + line.mid(0, 2).toInt();
}

// Positions of the columns in the list that scanDoctor asks the scan for.
enum : int { ScanLabo, ScanJour, ScanMois, ScanAn, ScanHeure };

// The doctor's rows as the scan gives them, each with its day (yyyymmdd);
// rows that form no date are left out. A day's rows come together, so its
// date is checked once.
bool scanDoctor(const common::db::Database &base, const RecordSource &source,
                const std::function<void(const common::db::ScannedRow &, int day)> &row) {
    // All-ones is the "no date yet" marker, so the first row always computes its day.
    quint64 lastDate = ~quint64(0);
    int lastDay = 0;
    return base.scan(source, {"Labo", "Jour", "Mois", "An", "Heure"}, [&](const common::db::ScannedRow &r) {
        const QUtf8StringView day = r.text(ScanJour), month = r.text(ScanMois), year = r.text(ScanAn);
        quint64 packed = ~quint64(0);
        // The eight date bytes are packed into one 64-bit value, so a row of the same day as the
        // one before costs one comparison instead of a new parse.
        if (day.size() == 2 && month.size() == 2 && year.size() == 4) {
            char bytes[8];
            std::memcpy(bytes, day.data(), 2);
            std::memcpy(bytes + 2, month.data(), 2);
            std::memcpy(bytes + 4, year.data(), 4);
            std::memcpy(&packed, bytes, 8);
        }
        // A row with a wrongly sized part keeps the marker, which forces a fresh dayNumber call;
        // that call returns 0 and drops the row.
        if (packed != lastDate || packed == ~quint64(0)) {
            lastDate = packed;
            lastDay = dayNumber(day, month, year);
        }
        // A day of 0 means the parts form no date, so the callback never sees such rows.
        if (lastDay)
            row(r, lastDay);
    });
}

QString todayLine(const common::db::ScannedRow &r) {
    return r.string(ScanLabo) + hourPart(r.string(ScanHeure));
}

QString dateText(int day) {
    // Spells a yyyymmdd number as dd/mm/yyyy digit by digit, without parsing: 12345678 gives
    // "78/56/1234".
    const char16_t text[10] = {char16_t(u'0' + day / 10 % 10),       char16_t(u'0' + day % 10),  u'/',
                               char16_t(u'0' + day / 1000 % 10),     char16_t(u'0' + day / 100 % 10), u'/',
                               char16_t(u'0' + day / 10000000 % 10), char16_t(u'0' + day / 1000000 % 10),
                               char16_t(u'0' + day / 100000 % 10),   char16_t(u'0' + day / 10000 % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

// Each laboratory's name once, as the scan meets it, and its place in the
// lists' order (equal names share it).
class Names {
public:
    // Met once a row: a long history asks hundreds of thousands of times.
    int idOf(QUtf8StringView name) {
        // The view points into the scan's row and is only valid during this call; the key stored
        // in the map is a copy kept in stored_.
        const std::string_view key(name.data(), size_t(name.size()));
        if (const auto it = ids_.find(key); it != ids_.end())
            return it->second;
        // Ids are given in order of first arrival, so they also index texts_.
        const int id = int(texts_.size());
        // A deque never moves its elements when it grows, so the string_view keys in ids_ stay
        // valid.
        ids_.emplace(stored_.emplace_back(key), id);
        texts_ << name.toString();
        return id;
    }
    const QString &text(int id) const { return texts_[id]; }
    const QStringList &texts() const { return texts_; }
    // Returns one rank per id, in id order, for comparing names by integer instead of calling
    // compareNames on each sort comparison.
    std::vector<int> ranks() const {
        const QStringList sorted = platform::sortedNames(texts_);
        QHash<QString, int> place;
        int rank = 0;
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            // Names that compareNames finds equal, though stored differently, get the same rank
            // and so keep their arrival order in a stable sort.
            if (i > 0 && platform::compareNames(sorted[i - 1], sorted[i]) != 0)
                ++rank;
            place.insert(sorted[i], rank);
        }
        std::vector<int> out;
        out.reserve(size_t(texts_.size()));
        for (const QString &t : texts_)
            out.push_back(place.value(t));
        return out;
    }

private:
    std::deque<std::string> stored_; // the keys' bytes, which never move
    std::unordered_map<std::string_view, int> ids_;
    QStringList texts_;
};

} // namespace

Read<TodayAndHistory> todayAndHistory(const common::db::Database &base, const QString &doctor,
                                      const QDate &today) {
    TodayAndHistory out;
    // A doctor left empty or a closed base gives the default read, with no failure.
    if (doctor.isEmpty() || !base.isOpen())
        return {};
    const int todayNumber = dayNumber(today);
    struct Past {
        int day;
        int name;
    };
    std::vector<Past> past;
    Names names;
    // Rows after today fall into neither branch and are dropped; past rows keep only their day and
    // a laboratory id.
    const bool ok = scanDoctor(base, doctorVisits(doctor), [&](const common::db::ScannedRow &r, int day) {
        if (day == todayNumber)
            out.today << todayLine(r);
        else if (day < todayNumber)
            past.push_back({day, names.idOf(r.text(ScanLabo))});
    });
    if (!ok)
        return {TodayAndHistory{}, DbFailure::of(base)};
    // A day's laboratories in descending list order; equal names in the
    // reverse of their arrival, as reading the sorted buffer backwards gives them.
    const std::vector<int> rank = names.ranks();
    for (auto from = past.begin(); from != past.end();) {
        // Past rows arrive newest day first, so each day's rows form one run here.
        const auto to = std::find_if(from, past.end(), [&](const Past &p) { return p.day != from->day; });
        std::reverse(from, to);
        // Reverse then stable sort by descending rank matches sortSameDate's order, so both lists
        // place equal names the same way.
        std::stable_sort(from, to, [&](const Past &a, const Past &b) { return rank[size_t(a.name)] > rank[size_t(b.name)]; });
        from = to;
    }
    auto lines = std::make_shared<HistoryLines>();
    // The entries' name ids index this list, so it must come from the same Names that gave them.
    lines->names = names.texts();
    lines->reserve(past.size());
    for (const Past &p : past)
        lines->append(p.day, p.name);
    out.history = std::move(lines);
    return {std::move(out), {}};
}

Read<QStringList> todayList(const common::db::Database &base, const QString &doctor, const QDate &today) {
    Read<QStringList> out;
    if (doctor.isEmpty() || !base.isOpen())
        return out;
    // The offsets below assume formatDate writes "dd/mm/yyyy".
    const QString day = common::formatDate(today);
    const RecordSource todayVisits =
        doctorVisits(doctor).where("An", day.mid(6, 4)).where("Mois", day.mid(3, 2)).where("Jour", day.mid(0, 2));
    // The scan filter already matches today, so the day passed to the callback is ignored; rows
    // whose parts form no date are still left out.
    if (!scanDoctor(base, todayVisits, [&](const common::db::ScannedRow &r, int) { out.value << todayLine(r); }))
        return {QStringList{}, DbFailure::of(base)};
    return out;
}

QString historyLine(const QString &date, const QString &laboratory) {
    // One allocation a line: a long history makes tens of thousands.
    QString line;
    // Reserves room for the date, two spaces and the laboratory, the full length of the line.
    line.reserve(date.size() + 2 + laboratory.size());
    line.append(date).append(u"  ").append(laboratory);
    return line;
}

QString HistoryLines::line(int index) const {
    if (index < 0 || index >= count())
        return {};
    const Entry &e = entries_[size_t(index)];
    // A negative name marks a line kept as text: -1 maps to texts_[0], -2 to texts_[1].
    return e.name < 0 ? texts_.value(-1 - e.name) : historyLine(dateText(e.day), names.value(e.name));
}

void HistoryLines::insert(int index, const QString &text) {
    // The text gets the next index in texts_; with one text already kept, the new entry's name is
    // -2, pointing at texts_[1].
    texts_ << text;
    // The index is clamped into 0..count, so an out-of-range position appends or prepends instead
    // of failing.
    entries_.insert(entries_.begin() + std::clamp(index, 0, count()), Entry{0, -int(texts_.size())});
}

void HistoryLines::remove(int index) {
    // Removing an entry leaves its text in texts_, so the indices held by the other text entries
    // stay valid; an out-of-range index does nothing.
    if (index >= 0 && index < count())
        entries_.erase(entries_.begin() + index);
}

QStringList HistoryLines::widestCandidates() const {
    // Every line's date has the same digits' width: one line a laboratory.
    QStringList out = texts_;
    // Any one dated entry supplies the date; with none, only the kept texts are candidates.
    const auto dated = std::find_if(entries_.begin(), entries_.end(), [](const Entry &e) { return e.name >= 0; });
    if (dated != entries_.end())
        for (const QString &name : names)
            out << historyLine(dateText(dated->day), name);
    return out;
}

int historyPlace(int count, const std::function<QString(int)> &lineAt, const QString &line) {
    // Newest date first: after every line of a later date...
    const int day = dayNumber(line);
    // Binary search for the first line whose day is not later than the new one's; this needs
    // lineAt to give the lines newest first.
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (dayNumber(lineAt(mid)) > day)
            lo = mid + 1;
        else
            hi = mid;
    }
    // ...and on its own date before the laboratories that sort before it.
    const QString laboratory = line.mid(12);
    for (; lo < count; ++lo) {
        const QString other = lineAt(lo);
        // Within a day the laboratories descend, so the scan passes those that sort after the new
        // one and stops at an equal one or the first one that sorts before it.
        if (dayNumber(other) != day || platform::compareNames(other.mid(12), laboratory) <= 0)
            break;
    }
    return lo;
}

Read<QString> dayList(const Database &base, const QString &doctor, const QString &day,
                      const QString &month, const QString &year) {
    const std::optional<Rows> rows = base.select(
        RecordSource(Table::Visite).where("Medecin", doctor).where("Jour", day).where("Mois", month).where("An", year));
    if (!rows)
        return failed<QString>(base);
    // No row gives an empty text, which dayText turns into its "none" message.
    if (rows->empty())
        return {};
    QString laboratories;
    for (int i = 0; i < rows->size(); ++i)
        laboratories += rows->text(i, Labo) + hourPart(rows->text(i, Heure)) + QLatin1Char('\n');
    // Gives the date, the row count with " laboratoire(s)", a blank line, then one laboratory a
    // line with its hour part.
    return {day + QLatin1Char('/') + month + QLatin1Char('/') + year + QLatin1Char('\n') +
               QString::number(rows->size()) + QStringLiteral(" laboratoire(s)\n\n") + laboratories,
            {}};
}

QString dayText(const Database &base, const QString &doctor, const QString &day,
                     const QString &month, const QString &year) {
    const Read<QString> list = dayList(base, doctor, day, month, year);
    // Only a failed read carries a failure; an empty but successful read falls through to the
    // message below.
    if (!list.ok())
        return failureMessage(QStringLiteral("Les rendez-vous du jour n'ont pas pu être lus."), *list.failure);
    return list.value.isEmpty() ? QStringLiteral("Aucun rendez-vous n'est pris pour cette journée.") : list.value;
}

QString presentedProductsUnread(const QString &date, const QString &laboratory) {
    return QStringLiteral("Les produits présentés le ") + date + QStringLiteral(" par ") + laboratory +
           QStringLiteral(" n'ont pas pu être lus.");
}

Read<QString> presentedProducts(const Database &base, const Pair &p, const QString &date) {
    const std::optional<Rows> rows = base.select(pairVisit(p, date));
    if (!rows)
        return failed<QString>(base);
    // Only the first matching row's products are returned; no row gives an empty text with no
    // failure.
    return {rows->empty() ? QString() : rows->text(0, ProduitsPresentes), {}};
}

QString monthMask(int monthPosition) {
    // The position counts from 0: position 0 gives "01" and position 11 gives "12".
    const QString m = QString::number(monthPosition + 1).rightJustified(2, u'0');
    // In a Qt input mask 9 stands for a required digit, so a literal 9 needs a backslash: position
    // 8 gives "0\9".
    return m == QLatin1String("09") ? QStringLiteral("0\\9") : m;
}

QString yearMask(const QString &year) {
    QString a = year.trimmed();
    // The last character is replaced by an escaped 9 after keeping the first three, so the year
    // must be four characters long.
    if (a.endsWith(u'9'))
        a = a.left(3) + QStringLiteral("\\9");
    // A 9 in the third place is escaped as well, so a year ending in 99 comes out with both of
    // those digits escaped.
    if (a.size() > 2 && a.at(2) == u'9')
        a = a.left(2) + QStringLiteral("\\9") + a.mid(3);
    return a;
}

QString dateMask(const QString &month, const QString &year) {
    // In a Qt input mask # lets the day be typed, while month and year are written in as fixed
    // text.
    return QStringLiteral("##/") + month + QLatin1Char('/') + year;
}

Read<int> yearlyCount(const Database &base, const Pair &p, const QString &year) {
    // The rows themselves, not a count an index could give whole: a booking
    // never opens on appointments that cannot be read.
    const std::optional<Rows> rows = base.select(pairVisits(p).where("An", year));
    if (!rows)
        return failed<int>(base);
    // The emptiness check follows the read, so a failed read is reported even for an incomplete
    // pair.
    if (p.doctor.isEmpty() || p.laboratory.isEmpty())
        return {};
    return {rows->size(), {}};
}

std::optional<QString> countMessage(const QString &allowance, int n, const QString &laboratory,
                                     const QString &year) {
    bool whole = false;
    // Trimming lets " 12 " count as 12; the message below still shows the allowance text as given.
    const qlonglong allowed = allowance.trimmed().toLongLong(&whole);
    if (!whole)
        return std::nullopt;
    const QString opening = QStringLiteral("Les ") + allowance + QStringLiteral(" visites accordées à ") +
                          laboratory + QStringLiteral(" pour l'année ") + year;
    if (n == allowed)
        return opening + QStringLiteral(" ont été atteintes.");
    // Only a count over the allowance states the number already booked.
    if (n > allowed)
        return opening + QStringLiteral(" sont déjà dépassées (déjà ") + QString::number(n) +
               QStringLiteral(" ).");
    return std::nullopt;
}

bool validDate(const Booking &r) {
    // The date must parse and its month and year parts must match the two lists; the year list's
    // text is trimmed first.
    return common::parseDate(r.date) && r.date.mid(3, 2) == common::Numero_Mois(r.monthName) &&
           r.date.mid(6) == r.year.trimmed();
}

namespace {
// The day, month and year as record() writes them.
struct Stored {
    QString day, month, year;
};
Stored storedOf(const Booking &r) { return {r.day(), common::Numero_Mois(r.monthName), r.year}; }
} // namespace

Listing listingOf(const Booking &r, const QDate &today) {
    const Stored s = storedOf(r);
    // Uses the same dayNumber as scanDoctor, so a booking lands in the list a fresh reading would
    // put it in; parts that form no date give None.
    const int day = dayNumber(QUtf8StringView(s.day.toUtf8()), QUtf8StringView(s.month.toUtf8()),
                              QUtf8StringView(s.year.toUtf8()));
    if (!day)
        return Listing::None;
    const int todayNumber = dayNumber(today);
    // A booking after today goes in neither list.
    return day == todayNumber ? Listing::Today : day < todayNumber ? Listing::History : Listing::None;
}

QString historyLineOf(const Booking &r) {
    const Stored s = storedOf(r);
    // The date is rebuilt from the stored parts rather than the date box, so the line matches a
    // reread of the row.
    return historyLine(s.day + QLatin1Char('/') + s.month + QLatin1Char('/') + s.year, r.pair.laboratory);
}

QString sameDayRefusal(const Booking &r) {
    return r.pair.laboratory + QStringLiteral(" a déjà un RV avec ") + r.pair.doctor + QStringLiteral(" le ") +
           r.date;
}

Read<std::optional<QString>> refusal(const Database &base, const Booking &r, const QStringList &holidays) {
    using Answer = std::optional<QString>;
    // A check that could not read says nothing about the day: the booking stops.
    const std::optional<Rows> rows = base.select(pairVisits(r.pair));
    if (!rows)
        return failed<Answer>(base);
    for (int i = 0; i < rows->size(); ++i)
        if (dateOf(*rows, i) == r.date)
            return {sameDayRefusal(r), {}};
    const QString month = common::Numero_Mois(r.monthName);
    // Holidays are looked up by the day and month number joined, as "ddmm".
    if (const auto name = common::holidayName(holidays, r.day() + month))
        return {QStringLiteral("Le ") + r.day() + QLatin1Char('/') + month + QStringLiteral(" est un jour férié !\n") +
                    *name,
                {}};
    return {};
}

bool record(Database &base, const Booking &r, const QString &hour) {
    // The products column is not written; the row holds the pair, the date parts and the hour.
    return base
        .insert(Table::Visite, {{QStringLiteral("Medecin"), r.pair.doctor},
                                {QStringLiteral("Labo"), r.pair.laboratory},
                                {QStringLiteral("Jour"), r.day()},
                                {QStringLiteral("Mois"), common::Numero_Mois(r.monthName)},
                                {QStringLiteral("An"), r.year},
                                {QStringLiteral("Heure"), hour}})
        .has_value();
}

Cancellation cancel(Database &base, const Pair &p, const QString &date) {
    bool found = false;
    const bool ok = base.transaction([&] {
        // The row copied is the row deleted, as read.
        DataControl visit(base);
        // Returning false from the transaction's function reports the failure, and the whole
        // cancellation gives Failed.
        if (!visit.open(pairVisit(p, date)))
            return false;
        found = visit.moveFirst();
        // No row for that day is not a failure: the transaction ends with nothing changed and the
        // result is NotFound.
        if (!found)
            return true;
        const common::db::TableDef &cancelledTable = common::db::tableDef(Table::Visite_Tmp);
        common::db::Fields copy;
        // The columns are taken by position from Medecin through ProduitsPresentes and named with
        // Visite_Tmp's names at the same positions, so both tables must share that order; the hour
        // is not copied.
        for (int col = Medecin; col <= ProduitsPresentes; ++col)
            if (!visit.isNull(col))
                copy.emplace_back(cancelledTable.columnName(col), visit.value(col));
        // The copy is inserted before the delete, so a failed insert leaves the visit in place.
        return base.insert(Table::Visite_Tmp, copy) && visit.remove();
    });
    if (!ok)
        return Cancellation::Failed;
    return found ? Cancellation::Done : Cancellation::NotFound;
}

Read<LastAppointment> lastAppointment(const Database &base, const Pair &p, const QDate &today) {
    const std::optional<Rows> rows = base.select(pairVisits(p));
    if (!rows)
        return failed<LastAppointment>(base);
    LastAppointment out;
    for (int i = 0; i < rows->size(); ++i) {
        // Any row, even one whose date does not parse, marks the pair as having appointments.
        out.none = false;
        const std::optional<QDate> d = common::parseDate(dateOf(*rows, i));
        // Keeps the latest parsed date not after today; unparsable dates are skipped.
        if (d && *d <= today && (!out.date || *d > *out.date))
            out.date = d;
    }
    return {out, {}};
}

namespace {
bool holdsPair(const DataControl &passage, const Pair &p) {
    // Requires a current Passage row whose laboratory and doctor match the pair by sameText.
    return passage.hasCurrent() && common::db::sameText(passage.text("Labo"), p.laboratory) &&
           common::db::sameText(passage.text("Medecin"), p.doctor);
}

DbFailure noRights(const Pair &p) {
    return {QStringLiteral("Les droits de visite de ") + p.laboratory + QStringLiteral(" avec ") + p.doctor +
                QStringLiteral(" ne sont pas enregistrés."),
            common::db::FailureKind::Other};
}
} // namespace

std::optional<DbFailure> markMissed(Database &base, DataControl &passage, const Pair &p, const QDate &date) {
    if (!holdsPair(passage, p))
        return noRights(p);
    const QString text = common::formatDate(date);
    const bool done = base.transaction([&] {
        // The visit for that day may be missing; only a failed delete of a found row stops the
        // transaction.
        DataControl visit(base);
        if (!visit.open(pairVisit(p, text)))
            return false;
        if (visit.moveFirst() && !visit.remove())
            return false;
        // The absence flag and its date are written in the same transaction as the delete, so
        // neither is stored without the other.
        return passage.edit() && passage.setValue("Abs", true) &&
               passage.setValue("DateAbs", text) && passage.update();
    });
    if (done)
        return std::nullopt;
    return DbFailure::of(base);
}

std::optional<DbFailure> clearMissed(DataControl &passage, const Pair &p) {
    if (!holdsPair(passage, p))
        return noRights(p);
    // No transaction is opened here: this is a single edit of the Passage row held by passage, and
    // a failure is taken from passage itself.
    if (passage.edit() && passage.setValue("Abs", false) && passage.update())
        return std::nullopt;
    return DbFailure::of(passage);
}

} // namespace labo::appointments
