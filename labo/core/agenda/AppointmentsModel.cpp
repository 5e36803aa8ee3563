#include "labo/core/agenda/AppointmentsModel.h"

#include "platform/FrenchOrder.h"
#include "common/Dates.h"
#include "common/db/Collation.h"

#include <algorithm>

namespace labo::rdv {

using common::db::DataControl;
using common::db::RecordSource;
using common::db::Table;

namespace {

// Visite's columns by position.
enum : int { Medecin, Labo, Jour, Mois, An, ProduitsPresentes, Heure };

QString dateDe(const DataControl &t) {
    return t.text(Jour) + QLatin1Char('/') + t.text(Mois) + QLatin1Char('/') + t.text(An);
}

RecordSource visitesPaire(const Paire &p) {
    return RecordSource(Table::Visite).where("Labo", p.labo).where("Medecin", p.medecin);
}

// Newest date first: the index on the date columns delivers the rows sorted.
RecordSource parDateDecroissante(const RecordSource &s) {
    return s.orderBy("An", true).orderBy("Mois", true).orderBy("Jour", true);
}

struct Ligne {
    QString date; // dd/mm/yyyy
    QString suite;
};

// Lines come newest date first; within one date the rest of the line goes in
// descending list order, as reading the sorted buffer backwards gives it.
// Equal keys come back in the reverse of their arrival.
void trieMemeDate(std::vector<Ligne> &lignes) {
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

QString partieHeure(const QString &heure) {
    return heure.isEmpty() ? QString() : QStringLiteral("  (") + heure + QLatin1Char(')');
}

QStringList datesRV(DataControl &travail, const Paire &p) {
    std::vector<Ligne> lignes;
    if (!p.medecin.isEmpty() && !p.labo.isEmpty() && travail.open(parDateDecroissante(visitesPaire(p))))
        for (bool ok = travail.moveFirst(); ok; ok = travail.moveNext())
            lignes.push_back({dateDe(travail), partieHeure(travail.text(Heure))});
    trieMemeDate(lignes);
    QStringList out;
    out.reserve(qsizetype(lignes.size()));
    for (const Ligne &l : lignes)
        out << l.date + l.suite;
    return out;
}

JourEtHistorique rvJourEtHistorique(DataControl &travail, const QString &medecin,
                                    const QDate &aujourdhui) {
    JourEtHistorique out;
    std::vector<Ligne> passes;
    const RecordSource s = RecordSource(Table::Visite).where("Medecin", medecin);
    if (!medecin.isEmpty() && travail.open(parDateDecroissante(s)))
        for (bool ok = travail.moveFirst(); ok; ok = travail.moveNext()) {
            const QString date = dateDe(travail);
            const std::optional<QDate> d = common::parseDate(date);
            if (!d)
                continue;
            if (*d == aujourdhui)
                out.jour << travail.text(Labo) + partieHeure(travail.text(Heure));
            else if (*d < aujourdhui)
                passes.push_back({date, travail.text(Labo)});
        }
    trieMemeDate(passes);
    out.historique.reserve(qsizetype(passes.size()));
    for (const Ligne &l : passes)
        out.historique << l.date + QStringLiteral("  ") + l.suite;
    return out;
}

std::optional<QString> listeJournee(DataControl &travail, const QString &medecin,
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
        labos += travail.text(Labo) + partieHeure(travail.text(Heure)) + QLatin1Char('\n');
    if (n == 0)
        return QString();
    return jour + QLatin1Char('/') + mois + QLatin1Char('/') + an + QLatin1Char('\n') +
           QString::number(n) + QStringLiteral(" laboratoire(s)\n\n") + labos;
}

QString texteJournee(DataControl &travail, const QString &medecin, const QString &jour,
                     const QString &mois, const QString &an) {
    const QString liste = listeJournee(travail, medecin, jour, mois, an).value_or(QString());
    return liste.isEmpty() ? QStringLiteral("Aucun rendez-vous n'est pris pour cette journée.") : liste;
}

QString produitsPresentes(DataControl &travail, const Paire &p, const QString &date) {
    travail.open(visitesPaire(p)
                     .where("Jour", date.mid(0, 2))
                     .where("Mois", date.mid(3, 2))
                     .where("An", date.mid(6, 4)));
    return travail.moveFirst() ? travail.text(ProduitsPresentes) : QString();
}

QString moisMasque(int positionMois) {
    const QString m = QString::number(positionMois + 1).rightJustified(2, u'0');
    return m == QLatin1String("09") ? QStringLiteral("0\\9") : m;
}

QString anMasque(const QString &an) {
    QString a = an.trimmed();
    if (a.endsWith(u'9'))
        a = a.left(3) + QStringLiteral("\\9");
    if (a.size() > 2 && a.at(2) == u'9')
        a = a.left(2) + QStringLiteral("\\9") + a.mid(3);
    return a;
}

QString masqueDate(const QString &mois, const QString &an) {
    return QStringLiteral("##/") + mois + QLatin1Char('/') + an;
}

int compteAnnuel(DataControl &travail, const Paire &p, const QString &an) {
    if (!travail.open(visitesPaire(p).where("An", an)) || p.medecin.isEmpty() || p.labo.isEmpty())
        return 0;
    return travail.recordCount();
}

std::optional<QString> messageCompte(const QString &accordees, int n, const QString &labo,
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

bool dateValide(const Reservation &r) {
    return common::parseDate(r.date) && r.date.mid(3, 2) == common::Numero_Mois(r.nomMois) &&
           r.date.mid(6) == r.an.trimmed();
}

std::optional<QString> refus(DataControl &travail, const Reservation &r,
                             const QStringList &joursFeries) {
    travail.open(visitesPaire(r.paire));
    for (bool ok = travail.moveFirst(); ok; ok = travail.moveNext())
        if (dateDe(travail) == r.date)
            return r.paire.labo + QStringLiteral(" a déjà un RV avec ") + r.paire.medecin +
                   QStringLiteral(" le ") + r.date;
    const QString mois = common::Numero_Mois(r.nomMois);
    if (const auto nom = common::holidayName(joursFeries, r.jour() + mois))
        return QStringLiteral("Le ") + r.jour() + QLatin1Char('/') + mois +
               QStringLiteral(" est un jour férié !\n") + *nom;
    return std::nullopt;
}

bool enregistre(DataControl &travail, const Reservation &r, const QString &heure) {
    if (!travail.open(visitesPaire(r.paire)) || !travail.addNew())
        return false;
    travail.setValue(Medecin, r.paire.medecin);
    travail.setValue(Labo, r.paire.labo);
    travail.setValue(Jour, r.jour());
    travail.setValue(Mois, common::Numero_Mois(r.nomMois));
    travail.setValue(An, r.an);
    travail.setValue(Heure, heure);
    return travail.update();
}

Annulation annule(common::db::Database &base, DataControl &travail, DataControl &annules,
                  const Paire &p, const QString &date) {
    bool trouve = false;
    const bool ok = base.transaction([&] {
        if (!travail.open(visitesPaire(p)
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
        return Annulation::Echec;
    return trouve ? Annulation::Faite : Annulation::Introuvable;
}

DernierRV dernierRV(DataControl &travail, const Paire &p, const QDate &aujourdhui) {
    DernierRV out;
    travail.open(visitesPaire(p));
    for (bool ok = travail.moveFirst(); ok; ok = travail.moveNext()) {
        out.aucun = false;
        const std::optional<QDate> d = common::parseDate(dateDe(travail));
        if (d && *d <= aujourdhui && (!out.date || *d > *out.date))
            out.date = d;
    }
    return out;
}

namespace {
bool tientLaPaire(const DataControl &passage, const Paire &p) {
    return passage.hasCurrent() && common::db::sameText(passage.text("Labo"), p.labo) &&
           common::db::sameText(passage.text("Medecin"), p.medecin);
}
} // namespace

bool marqueAbsent(common::db::Database &base, DataControl &travail, DataControl &passage,
                  const Paire &p, const QDate &date) {
    if (!tientLaPaire(passage, p))
        return false;
    const QString texte = common::formatDate(date);
    return base.transaction([&] {
        if (!travail.open(visitesPaire(p)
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

bool effaceAbsence(DataControl &passage, const Paire &p) {
    if (!tientLaPaire(passage, p))
        return false;
    return passage.edit() && passage.setValue("Abs", false) && passage.update();
}

} // namespace labo::rdv
