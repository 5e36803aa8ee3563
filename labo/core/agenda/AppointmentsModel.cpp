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

QString dateOf(const DataControl &t) {
    return t.text(Jour) + QLatin1Char('/') + t.text(Mois) + QLatin1Char('/') + t.text(An);
}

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
    auto debut = lignes.begin();
    while (debut != lignes.end()) {
        auto fin = std::find_if(debut, lignes.end(),
                                [&](const Ligne &l) { return l.date != debut->date; });
        if (fin - debut > 1) {
            std::reverse(debut, fin);
            std::stable_sort(debut, fin, [](const Ligne &a, const Ligne &b) {
                return platform::compareNames(a.suite, b.suite) > 0;
            });
        }
        debut = fin;
    }
}

} // namespace

QString hourPart(const QString &heure) {
    return heure.isEmpty() ? QString() : QStringLiteral("  (") + heure + QLatin1Char(')');
}

QStringList appointmentDates(DataControl &travail, const Pair &p) {
    std::vector<Ligne> lignes;
    if (!p.doctor.isEmpty() && !p.laboratory.isEmpty() && travail.open(newestFirst(pairVisits(p))))
        for (bool ok = travail.moveFirst(); ok; ok = travail.moveNext())
            lignes.push_back({dateOf(travail), hourPart(travail.text(Heure))});
    sortSameDate(lignes);
    QStringList out;
    out.reserve(qsizetype(lignes.size()));
    for (const Ligne &l : lignes)
        out << l.date + l.suite;
    return out;
}

TodayAndHistory todayAndHistory(DataControl &travail, const QString &medecin,
                                    const QDate &aujourdhui) {
    TodayAndHistory out;
    std::vector<Ligne> passes;
    const RecordSource s = RecordSource(Table::Visite).where("Medecin", medecin);
    if (!medecin.isEmpty() && travail.open(newestFirst(s)))
        for (bool ok = travail.moveFirst(); ok; ok = travail.moveNext()) {
            const QString date = dateOf(travail);
            const std::optional<QDate> d = common::parseDate(date);
            if (!d)
                continue;
            if (*d == aujourdhui)
                out.today << travail.text(Labo) + hourPart(travail.text(Heure));
            else if (*d < aujourdhui)
                passes.push_back({date, travail.text(Labo)});
        }
    sortSameDate(passes);
    out.history.reserve(qsizetype(passes.size()));
    for (const Ligne &l : passes)
        out.history << l.date + QStringLiteral("  ") + l.suite;
    return out;
}

std::optional<QString> dayList(DataControl &travail, const QString &medecin,
                                    const QString &jour, const QString &mois, const QString &an) {
    if (!travail.open(RecordSource(Table::Visite)
                          .where("Medecin", medecin)
                          .where("Jour", jour)
                          .where("Mois", mois)
                          .where("An", an)))
        return std::nullopt;
    QString labos;
    int n = 0;
    for (bool ok = travail.moveFirst(); ok; ok = travail.moveNext(), ++n)
        labos += travail.text(Labo) + hourPart(travail.text(Heure)) + QLatin1Char('\n');
    if (n == 0)
        return QString();
    return jour + QLatin1Char('/') + mois + QLatin1Char('/') + an + QLatin1Char('\n') +
           QString::number(n) + QStringLiteral(" laboratoire(s)\n\n") + labos;
}

QString dayText(DataControl &travail, const QString &medecin, const QString &jour,
                     const QString &mois, const QString &an) {
    const QString liste = dayList(travail, medecin, jour, mois, an).value_or(QString());
    return liste.isEmpty() ? QStringLiteral("Aucun rendez-vous n'est pris pour cette journée.") : liste;
}

QString presentedProducts(DataControl &travail, const Pair &p, const QString &date) {
    travail.open(pairVisits(p)
                     .where("Jour", date.mid(0, 2))
                     .where("Mois", date.mid(3, 2))
                     .where("An", date.mid(6, 4)));
    return travail.moveFirst() ? travail.text(ProduitsPresentes) : QString();
}

QString monthMask(int positionMois) {
    const QString m = QString::number(positionMois + 1).rightJustified(2, u'0');
    return m == QLatin1String("09") ? QStringLiteral("0\\9") : m;
}

QString yearMask(const QString &an) {
    QString a = an.trimmed();
    if (a.endsWith(u'9'))
        a = a.left(3) + QStringLiteral("\\9");
    if (a.size() > 2 && a.at(2) == u'9')
        a = a.left(2) + QStringLiteral("\\9") + a.mid(3);
    return a;
}

QString dateMask(const QString &mois, const QString &an) {
    return QStringLiteral("##/") + mois + QLatin1Char('/') + an;
}

int yearlyCount(DataControl &travail, const Pair &p, const QString &an) {
    if (!travail.open(pairVisits(p).where("An", an)) || p.doctor.isEmpty() || p.laboratory.isEmpty())
        return 0;
    return travail.recordCount();
}

std::optional<QString> countMessage(const QString &accordees, int n, const QString &labo,
                                     const QString &an) {
    bool entier = false;
    const qlonglong permis = accordees.trimmed().toLongLong(&entier);
    if (!entier)
        return std::nullopt;
    const QString debut = QStringLiteral("Les ") + accordees + QStringLiteral(" visites accordées à ") +
                          labo + QStringLiteral(" pour l'année ") + an;
    if (n == permis)
        return debut + QStringLiteral(" ont été atteintes.");
    if (n > permis)
        return debut + QStringLiteral(" sont déjà dépassées (déjà ") + QString::number(n) +
               QStringLiteral(" ).");
    return std::nullopt;
}

bool validDate(const Booking &r) {
    return common::parseDate(r.date) && r.date.mid(3, 2) == common::Numero_Mois(r.monthName) &&
           r.date.mid(6) == r.year.trimmed();
}

std::optional<QString> refusal(DataControl &travail, const Booking &r,
                             const QStringList &joursFeries) {
    travail.open(pairVisits(r.pair));
    for (bool ok = travail.moveFirst(); ok; ok = travail.moveNext())
        if (dateOf(travail) == r.date)
            return r.pair.laboratory + QStringLiteral(" a déjà un RV avec ") + r.pair.doctor +
                   QStringLiteral(" le ") + r.date;
    const QString mois = common::Numero_Mois(r.monthName);
    if (const auto nom = common::holidayName(joursFeries, r.day() + mois))
        return QStringLiteral("Le ") + r.day() + QLatin1Char('/') + mois +
               QStringLiteral(" est un jour férié !\n") + *nom;
    return std::nullopt;
}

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
    const bool ok = base.transaction([&] {
        if (!travail.open(pairVisits(p)
                              .where("Jour", date.mid(0, 2))
                              .where("Mois", date.mid(3, 2))
                              .where("An", date.mid(6, 4))))
            return false;
        trouve = travail.moveFirst();
        if (!trouve)
            return true;
        if (!annules.addNew())
            return false;
        for (int col = Medecin; col <= ProduitsPresentes; ++col)
            if (!travail.isNull(col))
                annules.setValue(col, travail.value(col));
        return annules.update() && travail.remove();
    });
    if (!ok)
        return Cancellation::Failed;
    return trouve ? Cancellation::Done : Cancellation::NotFound;
}

LastAppointment lastAppointment(DataControl &travail, const Pair &p, const QDate &aujourdhui) {
    LastAppointment out;
    travail.open(pairVisits(p));
    for (bool ok = travail.moveFirst(); ok; ok = travail.moveNext()) {
        out.none = false;
        const std::optional<QDate> d = common::parseDate(dateOf(travail));
        if (d && *d <= aujourdhui && (!out.date || *d > *out.date))
            out.date = d;
    }
    return out;
}

namespace {
bool holdsPair(const DataControl &passage, const Pair &p) {
    return passage.hasCurrent() && common::db::sameText(passage.text("Labo"), p.laboratory) &&
           common::db::sameText(passage.text("Medecin"), p.doctor);
}
} // namespace

bool markMissed(common::db::Database &base, DataControl &travail, DataControl &passage,
                  const Pair &p, const QDate &date) {
    if (!holdsPair(passage, p))
        return false;
    const QString texte = common::formatDate(date);
    return base.transaction([&] {
        if (!travail.open(pairVisits(p)
                              .where("Jour", texte.mid(0, 2))
                              .where("Mois", texte.mid(3, 2))
                              .where("An", texte.mid(6, 4))))
            return false;
        if (travail.moveFirst() && !travail.remove())
            return false;
        return passage.edit() && passage.setValue("Abs", true) &&
               passage.setValue("DateAbs", texte) && passage.update();
    });
}

bool clearMissed(DataControl &passage, const Pair &p) {
    if (!holdsPair(passage, p))
        return false;
    return passage.edit() && passage.setValue("Abs", false) && passage.update();
}

} // namespace labo::appointments
