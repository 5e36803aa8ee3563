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
    for (size_t d = 0; d < common::NomsJours.size(); ++d)
        if (jour == common::NomsJours[d])
            return nb >= maxima[d];
    return false;
}

std::optional<QString> absenceFile(const QString &cheminBase, const QString &medecin) {
    // Doctors' names come from a file anyone may edit: a separator would
    // name a file outside the database folder.
    if (medecin.contains(u'/') || medecin.contains(u'\\') || medecin.contains(QChar(0)))
        return std::nullopt;
    if (cheminBase.isEmpty()) // not known yet: never the working folder
        return std::nullopt;
    return QDir(cheminBase).filePath(QStringLiteral("Absences") + medecin + QStringLiteral(".txt"));
}

std::optional<QSet<QString>> absenceDays(const QString &cheminBase, const QString &medecin) {
    QSet<QString> jours;
    const auto chemin = absenceFile(cheminBase, medecin);
    // A link leading nowhere is no file either.
    if (!chemin || !QFileInfo::exists(*chemin))
        return jours;
    const auto lignes = common::readLines(*chemin);
    if (!lignes)
        return std::nullopt;
    for (const QString &l : *lignes)
        jours.insert(l.trimmed());
    return jours;
}

namespace {

// The month's appointments per day text ("05"), compared exactly as stored,
// counted from the index that holds the day, without reading the
// appointments themselves.
std::optional<QHash<QString, int>> countByDay(const Selection &choix, const common::db::Database &base,
                                                 std::optional<DbFailure> &failure) {
    QHash<QString, int> compte;
    if (!base.isOpen())
        return compte;
    using common::db::RecordSource;
    using common::db::Table;
    // The name followed by a blank: the comparison ignores trailing blanks.
    const RecordSource mois = RecordSource(Table::Visite)
                                  .where("Mois", common::Numero_Mois(choix.month))
                                  .where("An", choix.year)
                                  .where("Medecin", choix.doctor + u' ');
    QHash<QByteArray, int> parJour; // the day texts as stored, few and repeated
    if (!base.scan(mois, {"Jour"}, [&](const common::db::ScannedRow &r) {
            const QUtf8StringView jour = r.text(0);
            ++parJour[QByteArray(jour.data(), jour.size())];
        })) {
        failure = DbFailure::of(base);
        return std::nullopt;
    }
    for (auto it = parJour.cbegin(); it != parJour.cend(); ++it)
        compte.insert(QString::fromUtf8(it.key()), it.value());
    return compte;
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

Agenda computeAgenda(const Selection &choix, const common::db::Database &base,
                     const common::SettingsStore &settings, const QString &cheminBase) {
    Agenda a;
    const auto absences = absenceDays(cheminBase, choix.doctor);
    if (!absences) {
        const QString chemin = *absenceFile(cheminBase, choix.doctor);
        a.absencesUnread = common::readRefusal(chemin).value_or(
            QStringLiteral("Le fichier '%1' ne peut pas être lu.").arg(QDir::toNativeSeparators(chemin)));
    }
    a.maxima = common::readWeekdayMaxima(settings, choix.doctor);
    a.holidays = common::joursFeries(choix.year);

    const auto compte = countByDay(choix, base, a.failure);
    if (!compte)
        return a;

    const int annee = choix.year.right(4).toInt();
    const int moisNo = common::Numero_Mois(choix.month).toInt();
    // A text that is none of the twelve names (exactly) shows no day.
    const int nbJours = moisNo ? common::Nb_Jours_Mois(choix.month.toUpper(), annee) : 0;
    a.days.reserve(size_t(nbJours));
    for (int d = 1; d <= nbJours; ++d) {
        const QDate date(annee, moisNo, d);
        AgendaDay j;
        j.dayName = common::weekdayName(date);
        j.day = twoDigits(d);
        j.monthShort = common::abbreviatedMonthName(moisNo);
        j.year = QStringLiteral("%1").arg(annee, 4, 10, QLatin1Char('0'));
        j.date = common::formatDate(date);
        j.appointments = compte->value(j.day);
        j.full = Jour_Complet(a.maxima, j.dayName, j.appointments);
        j.absent = !j.date.isEmpty() && absences && absences->contains(j.date);
        a.days.push_back(j);
    }
    return a;
}

} // namespace labo::agenda
