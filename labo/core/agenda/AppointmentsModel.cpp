/*
 * Reads and writes the Visite table for a doctor, or for a doctor and laboratory pair, through a
 * DataControl cursor the caller passes in. Each function reopens the cursor on its own
 * RecordSource and walks it with moveFirst/moveNext, so no position carries over between calls.
 * Reads return a Read whose failure comes from the control when the open fails. The functions
 * cover listing dates, today's and past appointments, one day's list, presented products, yearly
 * counts, booking checks and recording. cancel and markMissed group their writes inside one
 * database transaction; clearMissed edits a single row outside one.
 */
#include "labo/core/agenda/AppointmentsModel.h"

#include "platform/FrenchOrder.h"
#include "common/Dates.h"
#include "common/db/Collation.h"

#include <algorithm>

namespace labo::appointments {

using common::db::DataControl;
using common::db::RecordSource;
using common::db::Table;

namespace {

// Visite's columns by position.
enum : int { Medecin, Labo, Jour, Mois, An, ProduitsPresentes, Heure };

// Stored texts "05", "03" and "2024" give "05/03/2024".
QString dateOf(const DataControl &t) {
    return t.text(Jour) + QLatin1Char('/') + t.text(Mois) + QLatin1Char('/') + t.text(An);
}

// Every visit of one laboratory to one doctor.
RecordSource pairVisits(const Pair &p) {
    return RecordSource(Table::Visite).where("Labo", p.laboratory).where("Medecin", p.doctor);
}

// Newest date first: the index on the date columns delivers the rows sorted.
RecordSource newestFirst(const RecordSource &s) {
    return s.orderBy("An", true).orderBy("Mois", true).orderBy("Jour", true);
}

struct Ligne {
    QString date; // dd/mm/yyyy
    QString suite;
};

// Lines come newest date first; within one date the rest of the line goes in
// descending list order, as reading the sorted buffer backwards gives it.
// Equal keys come back in the reverse of their arrival.
void sortSameDate(std::vector<Ligne> &lignes) {
    // Groups are runs of adjacent equal dates, so the input must already arrive sorted by date.
    auto debut = lignes.begin();
    while (debut != lignes.end()) {
        auto fin = std::find_if(debut, lignes.end(),
                                [&](const Ligne &l) { return l.date != debut->date; });
        if (fin - debut > 1) {
            // Reversing before a stable descending sort is what makes equal keys come out in
            // reverse arrival. Example: B1, A, B2 become B2, A, B1 and then B2, B1, A, given
            // compareNames("B", "A") > 0.
            std::reverse(debut, fin);
            std::stable_sort(debut, fin, [](const Ligne &a, const Ligne &b) {
                return platform::compareNames(a.suite, b.suite) > 0;
            });
        }
        debut = fin;
    }
}

template <class T>
Read<T> failed(const DataControl &c) {
    // An empty value paired with the control's failure.
    return {T{}, DbFailure::of(c)};
}

} // namespace

QString pairUnread(const Pair &p) {
    return QStringLiteral("Les rendez-vous de ") + p.laboratory + QStringLiteral(" avec ") + p.doctor +
           QStringLiteral(" n'ont pas pu être lus");
}

// "10:30" gives "  (10:30)"; no hour adds nothing after the date.
QString hourPart(const QString &heure) {
    return heure.isEmpty() ? QString() : QStringLiteral("  (") + heure + QLatin1Char(')');
}

Read<QStringList> appointmentDates(DataControl &travail, const Pair &p) {
    std::vector<Ligne> lignes;
    // Before the database opens, as without a pair, there is nothing to list.
    if (p.doctor.isEmpty() || p.laboratory.isEmpty() || !travail.database().isOpen())
        return {};
    if (!travail.open(newestFirst(pairVisits(p))))
        return failed<QStringList>(travail);
    for (bool ok = travail.moveFirst(); ok; ok = travail.moveNext())
        lignes.push_back({dateOf(travail), hourPart(travail.text(Heure))});
    sortSameDate(lignes);
    Read<QStringList> out;
    out.value.reserve(qsizetype(lignes.size()));
    for (const Ligne &l : lignes)
        out.value << l.date + l.suite;
    return out;
}

Read<TodayAndHistory> todayAndHistory(DataControl &travail, const QString &medecin,
                                      const QDate &aujourdhui) {
    if (medecin.isEmpty() || !travail.database().isOpen())
        return {};
    if (!travail.open(newestFirst(RecordSource(Table::Visite).where("Medecin", medecin))))
        return failed<TodayAndHistory>(travail);
    TodayAndHistory out;
    std::vector<Ligne> passes;
    for (bool ok = travail.moveFirst(); ok; ok = travail.moveNext()) {
        const QString date = dateOf(travail);
        // Rows whose date does not parse are skipped, and rows dated after today fall into neither
        // list.
        const std::optional<QDate> d = common::parseDate(date);
        if (!d)
            continue;
        // Today's lines keep the cursor's order and are not passed through sortSameDate. Past
        // lines carry the laboratory as the text sorted within a date.
        if (*d == aujourdhui)
            out.today << travail.text(Labo) + hourPart(travail.text(Heure));
        else if (*d < aujourdhui)
            passes.push_back({date, travail.text(Labo)});
    }
    sortSameDate(passes);
    out.history.reserve(qsizetype(passes.size()));
    for (const Ligne &l : passes)
        out.history << l.date + QStringLiteral("  ") + l.suite;
    return {std::move(out), {}};
}

Read<QString> dayList(DataControl &travail, const QString &medecin, const QString &jour,
                      const QString &mois, const QString &an) {
    if (!travail.open(RecordSource(Table::Visite)
                          .where("Medecin", medecin)
                          .where("Jour", jour)
                          .where("Mois", mois)
                          .where("An", an)))
        return failed<QString>(travail);
    QString labos;
    int n = 0;
    // n counts rows in the loop's step, alongside the listing.
    for (bool ok = travail.moveFirst(); ok; ok = travail.moveNext(), ++n)
        labos += travail.text(Labo) + hourPart(travail.text(Heure)) + QLatin1Char('\n');
    // No appointment is an empty value without failure, which dayText turns into its own message.
    if (n == 0)
        return {};
    // Two rows give "05/03/2024\n2 laboratoire(s)\n\nA  (10:00)\nB\n".
    return {jour + QLatin1Char('/') + mois + QLatin1Char('/') + an + QLatin1Char('\n') + QString::number(n) +
                QStringLiteral(" laboratoire(s)\n\n") + labos,
            {}};
}

QString dayText(DataControl &travail, const QString &medecin, const QString &jour,
                     const QString &mois, const QString &an) {
    const Read<QString> liste = dayList(travail, medecin, jour, mois, an);
    if (!liste.ok())
        return failureMessage(QStringLiteral("Les rendez-vous du jour n'ont pas pu être lus."), *liste.failure);
    return liste.value.isEmpty() ? QStringLiteral("Aucun rendez-vous n'est pris pour cette journée.") : liste.value;
}

QString presentedProductsUnread(const QString &date, const QString &laboratory) {
    return QStringLiteral("Les produits présentés le ") + date + QStringLiteral(" par ") + laboratory +
           QStringLiteral(" n'ont pas pu être lus.");
}

// The date must be "dd/mm/yyyy": characters 0–1 are the day, 3–4 the month and 6–9 the year. Only
// the first matching row's products are returned, or empty text when there is none.
Read<QString> presentedProducts(DataControl &travail, const Pair &p, const QString &date) {
    if (!travail.open(pairVisits(p)
                          .where("Jour", date.mid(0, 2))
                          .where("Mois", date.mid(3, 2))
                          .where("An", date.mid(6, 4))))
        return failed<QString>(travail);
    return {travail.moveFirst() ? travail.text(ProduitsPresentes) : QString(), {}};
}

// The position is zero-based: 0 gives "01", and 8 gives "0\9".
QString monthMask(int positionMois) {
    const QString m = QString::number(positionMois + 1).rightJustified(2, u'0');
    return m == QLatin1String("09") ? QStringLiteral("0\\9") : m;
}

// "2019" gives "201\9", "1995" gives "19\95", and "1999" gives "19\9\9".
QString yearMask(const QString &an) {
    QString a = an.trimmed();
    if (a.endsWith(u'9'))
        a = a.left(3) + QStringLiteral("\\9");
    if (a.size() > 2 && a.at(2) == u'9')
        a = a.left(2) + QStringLiteral("\\9") + a.mid(3);
    return a;
}

QString dateMask(const QString &mois, const QString &an) {
    // "03" and "2024" give "##/03/2024".
    return QStringLiteral("##/") + mois + QLatin1Char('/') + an;
}

// The open comes before the pair check, so a failed open is reported even for an incomplete pair;
// a complete pair gets the row count.
Read<int> yearlyCount(DataControl &travail, const Pair &p, const QString &an) {
    if (!travail.open(pairVisits(p).where("An", an)))
        return failed<int>(travail);
    if (p.doctor.isEmpty() || p.laboratory.isEmpty())
        return {};
    return {travail.recordCount(), {}};
}

std::optional<QString> countMessage(const QString &accordees, int n, const QString &labo,
                                     const QString &an) {
    bool entier = false;
    // The limit text must be a whole number once trimmed; otherwise no message is produced,
    // whatever n is.
    const qlonglong permis = accordees.trimmed().toLongLong(&entier);
    if (!entier)
        return std::nullopt;
    const QString debut = QStringLiteral("Les ") + accordees + QStringLiteral(" visites accordées à ") +
                          labo + QStringLiteral(" pour l'année ") + an;
    // With "5" allowed, 5 visits report the limit reached and 6 report it exceeded ("déjà 6 ");
    // fewer give no message.
    if (n == permis)
        return debut + QStringLiteral(" ont été atteintes.");
    if (n > permis)
        return debut + QStringLiteral(" sont déjà dépassées (déjà ") + QString::number(n) +
               QStringLiteral(" ).");
    return std::nullopt;
}

// Holds only when the date parses, its month part equals the month name's number text, and its
// year part equals the trimmed year.
bool validDate(const Booking &r) {
    return common::parseDate(r.date) && r.date.mid(3, 2) == common::Numero_Mois(r.monthName) &&
           r.date.mid(6) == r.year.trimmed();
}

QString sameDayRefusal(const Booking &r) {
    return r.pair.laboratory + QStringLiteral(" a déjà un RV avec ") + r.pair.doctor + QStringLiteral(" le ") +
           r.date;
}

Read<std::optional<QString>> refusal(DataControl &travail, const Booking &r, const QStringList &joursFeries) {
    using Answer = std::optional<QString>;
    // A check that could not read says nothing about the day: the booking stops.
    if (!travail.open(pairVisits(r.pair)))
        return failed<Answer>(travail);
    // Any visit of the pair on the same date refuses the booking before holidays are checked.
    for (bool ok = travail.moveFirst(); ok; ok = travail.moveNext())
        if (dateOf(travail) == r.date)
            return {sameDayRefusal(r), {}};
    const QString mois = common::Numero_Mois(r.monthName);
    // Holidays are looked up by the day text followed by the month number. An empty answer lets
    // the booking go ahead.
    if (const auto nom = common::holidayName(joursFeries, r.day() + mois))
        return {QStringLiteral("Le ") + r.day() + QLatin1Char('/') + mois + QStringLiteral(" est un jour férié !\n") +
                    *nom,
                {}};
    return {};
}

// Columns are set by position, and presented products are left unset. The result of update decides
// success.
bool record(DataControl &travail, const Booking &r, const QString &heure) {
    if (!travail.open(pairVisits(r.pair)) || !travail.addNew())
        return false;
    travail.setValue(Medecin, r.pair.doctor);
    travail.setValue(Labo, r.pair.laboratory);
    travail.setValue(Jour, r.day());
    travail.setValue(Mois, common::Numero_Mois(r.monthName));
    travail.setValue(An, r.year);
    travail.setValue(Heure, heure);
    return travail.update();
}

Cancellation cancel(common::db::Database &base, DataControl &travail, DataControl &annules,
                  const Pair &p, const QString &date) {
    bool trouve = false;
    // Returning false from the callback makes the whole call report Failed.
    const bool ok = base.transaction([&] {
        if (!travail.open(pairVisits(p)
                              .where("Jour", date.mid(0, 2))
                              .where("Mois", date.mid(3, 2))
                              .where("An", date.mid(6, 4))))
            return false;
        trouve = travail.moveFirst();
        // A date with no visit is not a failure: it ends as NotFound.
        if (!trouve)
            return true;
        if (!annules.addNew())
            return false;
        // The loop stops at ProduitsPresentes, so the hour is not copied into the cancelled row;
        // null columns are left unset.
        for (int col = Medecin; col <= ProduitsPresentes; ++col)
            if (!travail.isNull(col))
                annules.setValue(col, travail.value(col));
        return annules.update() && travail.remove();
    });
    if (!ok)
        return Cancellation::Failed;
    return trouve ? Cancellation::Done : Cancellation::NotFound;
}

// Any row at all clears none. date keeps the latest parseable date that is not after today, so a
// pair with only future visits has none false and no date.
Read<LastAppointment> lastAppointment(DataControl &travail, const Pair &p, const QDate &aujourdhui) {
    if (!travail.open(pairVisits(p)))
        return failed<LastAppointment>(travail);
    LastAppointment out;
    for (bool ok = travail.moveFirst(); ok; ok = travail.moveNext()) {
        out.none = false;
        const std::optional<QDate> d = common::parseDate(dateOf(travail));
        if (d && *d <= aujourdhui && (!out.date || *d > *out.date))
            out.date = d;
    }
    return {out, {}};
}

namespace {
// The passage cursor must already sit on the pair's row, with names matched by sameText.
bool holdsPair(const DataControl &passage, const Pair &p) {
    return passage.hasCurrent() && common::db::sameText(passage.text("Labo"), p.laboratory) &&
           common::db::sameText(passage.text("Medecin"), p.doctor);
}

DbFailure noRights(const Pair &p) {
    return {QStringLiteral("Les droits de visite de ") + p.laboratory + QStringLiteral(" avec ") + p.doctor +
                QStringLiteral(" ne sont pas enregistrés."),
            common::db::FailureKind::Other};
}
} // namespace

std::optional<DbFailure> markMissed(common::db::Database &base, DataControl &travail, DataControl &passage,
                                    const Pair &p, const QDate &date) {
    // Checked before the transaction, so a missing rights row touches nothing.
    if (!holdsPair(passage, p))
        return noRights(p);
    const QString texte = common::formatDate(date);
    const bool done = base.transaction([&] {
        if (!travail.open(pairVisits(p)
                              .where("Jour", texte.mid(0, 2))
                              .where("Mois", texte.mid(3, 2))
                              .where("An", texte.mid(6, 4))))
            return false;
        // A date without a visit still marks the absence; only a failed removal stops it.
        if (travail.moveFirst() && !travail.remove())
            return false;
        return passage.edit() && passage.setValue("Abs", true) &&
               passage.setValue("DateAbs", texte) && passage.update();
    });
    if (done)
        return std::nullopt;
    return DbFailure::of(base);
}

std::optional<DbFailure> clearMissed(DataControl &passage, const Pair &p) {
    if (!holdsPair(passage, p))
        return noRights(p);
    // Only Abs is reset; DateAbs keeps its last value.
    if (passage.edit() && passage.setValue("Abs", false) && passage.update())
        return std::nullopt;
    return DbFailure::of(passage);
}

} // namespace labo::appointments
