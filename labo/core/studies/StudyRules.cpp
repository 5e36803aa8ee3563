/*
 * Turns the studies window's mode, laboratory and doctor into the selection it lists and the
 * caption it shows, asks a new study's questions one by one through the prompts service, and reads
 * or writes the study state of a laboratory and doctor pair in the database. The functions keep no
 * state: the window passes in everything, and each answer depends only on its arguments and on the
 * tables at the time of the call.
 */
#include "labo/core/studies/StudyRules.h"

#include "common/Dates.h"

namespace labo::studies {

using common::db::RecordSource;
using common::db::Table;
using platform::MsgKind;

common::StudySelection selection(uint8_t mode, const QString &laboratory, const QString &doctor,
                                 const QString &alertDoctor) {
    // A mode outside 0 to 2 falls past the switch to the empty default selection, as laboratory
    // mode does without a laboratory.
    switch (mode) {
    case Alert: return common::StudySelection::due(alertDoctor);
    case Laboratory:
        return laboratory.isEmpty() ? common::StudySelection{} : common::StudySelection::ofPair(laboratory, doctor);
    case Doctor: return common::StudySelection::ofDoctor(doctor);
    }
    return {};
}

QString caption(uint8_t mode, const QString &laboratory, const QString &doctor) {
    switch (mode) {
    case Alert: return QStringLiteral("  Etudes arrivant à terme");
    case Laboratory:
        return QStringLiteral("  Etudes en cours pour : ") + doctor + QStringLiteral("  [Labo : ") + laboratory +
               QStringLiteral("]");
    case Doctor: return QStringLiteral("  Etudes en cours pour :  ") + doctor;
    }
    // Reached only for a mode outside 0 to 2.
    return QStringLiteral("     Etudes en cours ...");
}

NewStudyAnswer askNewStudy(platform::Prompts &prompts, const QString &laboratory, const QString &doctor) {
    const QString title = QStringLiteral("Nouvelle étude pour ") + laboratory;
    // A prompt with no value, which is what Cancel gives, reads as empty text, so Cancel and an
    // empty answer end the same way.
    const auto ask = [&](const QString &prompt) { return prompts.input(prompt, title).value_or(QString()); };
    const QString format = QStringLiteral("\n\n(date sous la forme dd/mm/yyyy ou mm/yyyy)");
    // Shows its message and returns Unreadable with an empty study; each date check uses it.
    const auto unreadable = [&] {
        prompts.message(QStringLiteral("La date a été mal inscrite, ou n'est pas valide !"), MsgKind::Plain);
        return NewStudyAnswer{NewStudyAnswer::Unreadable, {}};
    };

    NewStudyAnswer a;
    a.study.laboratory = laboratory;
    a.study.doctor = doctor;
    a.study.studyName = ask(QStringLiteral("Tous les champs doivent être renseignés, sous peine d'annulation de la "
                                           "nouvelle entrée.\n\nNom de l'étude :"));
    // A name of only spaces counts as empty: the default answer is Cancelled and nothing is said.
    if (a.study.studyName.trimmed().isEmpty())
        return {};

    const QString startText = ask(QStringLiteral("Date de début d'étude :") + format).trimmed();
    if (startText.isEmpty())
        return {};
    const common::StudyDateEntry start = common::readStudyStart(startText);
    // Any start status other than Ok is reported as unreadable, while the end date below tells
    // Unreadable from BadForm.
    if (start.status != common::StudyDateEntry::Ok)
        return unreadable();

    const QString endText = ask(QStringLiteral("Date de fin d'étude :") + format).trimmed();
    if (endText.isEmpty())
        return {};
    const common::StudyDateEntry end = common::readStudyEnd(endText);
    if (end.status == common::StudyDateEntry::Unreadable)
        return unreadable();
    if (end.status == common::StudyDateEntry::BadForm) {
        prompts.message(QStringLiteral("La date a été mal inscrite !"), MsgKind::Critical);
        return {NewStudyAnswer::Refused, {}};
    }
    // The dates are stored as readStudyStart and readStudyEnd produced them, not as typed.
    a.study.startDate = start.stored;
    a.study.endDate = end.stored;
    a.outcome = NewStudyAnswer::Ready;
    return a;
}

std::optional<bool> pairHasStudy(const common::db::Database &db, const QString &laboratory, const QString &doctor) {
    // count gives no value when the query fails, which becomes nullopt here; a readable table
    // always gives true or false.
    const auto n = db.count(RecordSource(Table::Etude).where("Labo", laboratory).where("Medecin", doctor));
    if (!n)
        return std::nullopt;
    return *n > 0;
}

bool setStudyFlag(common::db::Database &db, const QString &laboratory, const QString &doctor, bool on) {
    // Every Passage row matching both names is updated. Success means only that update returned a
    // value; the number of changed rows is not checked.
    return db.update(RecordSource(Table::Passage).where("Labo", laboratory).where("Medecin", doctor),
                     {{QStringLiteral("Etude_encours"), on}})
        .has_value();
}

} // namespace labo::studies
