#include "labo/core/studies/StudyRules.h"

#include "common/Dates.h"

namespace labo::studies {

using common::db::RecordSource;
using common::db::Table;
using platform::MsgKind;

common::StudySelection selection(uint8_t mode, const QString &labo, const QString &medecin,
                                 const QString &medecinAlerte) {
    switch (mode) {
    case Alert: return common::StudySelection::due(medecinAlerte);
    case Laboratory: return labo.isEmpty() ? common::StudySelection{} : common::StudySelection::ofPair(labo, medecin);
    case Doctor: return common::StudySelection::ofDoctor(medecin);
    }
    return {};
}

QString caption(uint8_t mode, const QString &labo, const QString &medecin) {
    switch (mode) {
    case Alert: return QStringLiteral("  Etudes arrivant à terme");
    case Laboratory:
        return QStringLiteral("  Etudes en cours pour : ") + medecin + QStringLiteral("  [Labo : ") + labo +
               QStringLiteral("]");
    case Doctor: return QStringLiteral("  Etudes en cours pour :  ") + medecin;
    }
    return QStringLiteral("     Etudes en cours ...");
}

NewStudyAnswer askNewStudy(platform::Prompts &prompts, const QString &labo, const QString &medecin) {
    const QString titre = QStringLiteral("Nouvelle étude pour ") + labo;
    const auto ask = [&](const QString &prompt) { return prompts.input(prompt, titre).value_or(QString()); };
    const QString forme = QStringLiteral("\n\n(date sous la forme dd/mm/yyyy ou mm/yyyy)");
    const auto unreadable = [&] {
        prompts.message(QStringLiteral("La date a été mal inscrite, ou n'est pas valide !"), MsgKind::Plain);
        return NewStudyAnswer{NewStudyAnswer::Unreadable, {}};
    };

    NewStudyAnswer a;
    a.study.labo = labo;
    a.study.medecin = medecin;
    a.study.nomEtude = ask(QStringLiteral("Tous les champs doivent être renseignés, sous peine d'annulation de la "
                                          "nouvelle entrée.\n\nNom de l'étude :"));
    if (a.study.nomEtude.trimmed().isEmpty())
        return {};

    const QString debut = ask(QStringLiteral("Date de début d'étude :") + forme).trimmed();
    if (debut.isEmpty())
        return {};
    const common::StudyDateEntry start = common::readStudyStart(debut);
    if (start.status != common::StudyDateEntry::Ok)
        return unreadable();

    const QString fin = ask(QStringLiteral("Date de fin d'étude :") + forme).trimmed();
    if (fin.isEmpty())
        return {};
    const common::StudyDateEntry end = common::readStudyEnd(fin);
    if (end.status == common::StudyDateEntry::Unreadable)
        return unreadable();
    if (end.status == common::StudyDateEntry::BadForm) {
        prompts.message(QStringLiteral("La date a été mal inscrite !"), MsgKind::Critical);
        return {NewStudyAnswer::Refused, {}};
    }
    a.study.dateDebut = start.stored;
    a.study.dateFin = end.stored;
    a.outcome = NewStudyAnswer::Ready;
    return a;
}

std::optional<bool> pairHasStudy(const common::db::Database &db, const QString &labo, const QString &medecin) {
    const auto n = db.count(RecordSource(Table::Etude).where("Labo", labo).where("Medecin", medecin));
    if (!n)
        return std::nullopt;
    return *n > 0;
}

bool setStudyFlag(common::db::Database &db, const QString &labo, const QString &medecin, bool on) {
    return db.update(RecordSource(Table::Passage).where("Labo", labo).where("Medecin", medecin),
                     {{QStringLiteral("Etude_encours"), on}})
        .has_value();
}

} // namespace labo::studies
