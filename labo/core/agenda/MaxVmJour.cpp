/*
 * Asks the selected doctor's visit maximum for each weekday, one prompt at a time, checks each
 * answer's range, and saves it at once through common::saveWeekdayMaximum.
 */
#include "labo/core/agenda/MaxVmJour.h"

#include "common/Dates.h"
#include "platform/services/Prompts.h"

namespace labo::agenda {

using platform::MsgKind;

void Max_VM_Jour(platform::Prompts &prompts, common::SettingsStore &settings,
                 const std::optional<QString> &doctor, const common::WeekdayMaxima &current,
                 const std::function<void()> &Affiche_Agenda) {
    if (!doctor) {
        prompts.message(QStringLiteral("Sélectionnez un médecin."), MsgKind::Information);
        return;
    }
    prompts.message(QStringLiteral("Ce menu vous permet de fixer le nombre maximum de VM reçus, "
                                   "pour chaque jour de la semaine,\n"
                                   "afin de faciliter la prise des rendez-vous."),
                    MsgKind::Plain);
    if (!prompts.question(QStringLiteral("Continuez ?")))
        return;
    prompts.message(QStringLiteral("Choix pour ") + *doctor, MsgKind::Plain);

    const QString title = QStringLiteral("Nombre de VM reçus ce jour");
    // Weekdays are indexed Monday first, in the order of WeekdayMaxima.
    for (int d = 0; d < 7; ++d) {
        QString name = common::WeekdayNames[size_t(d)];
        // Only the prompt's label is capitalised; the failure message uses the stored lowercase
        // name.
        name[0] = name[0].toUpper();
        std::optional<QString> answer;
        // The prompt repeats until the answer is in range or the user gives up.
        for (;;) {
            answer = prompts.input(name, title, QString::number(current[size_t(d)]));
            if (!answer || answer->isEmpty())
                return;
            // A value the agenda cannot hold would read back as another one.
            if (common::maximumInRange(*answer))
                break;
            prompts.message(QStringLiteral("Nombre non valable : %1\n"
                                           "Le maximum doit être compris entre -32768 et 32767.")
                                .arg(*answer),
                            MsgKind::Exclamation);
        }
        // Each answer is saved before the next weekday is asked, so a later cancel keeps the
        // earlier ones.
        if (!common::saveWeekdayMaximum(settings, *doctor, d, *answer)) {
            prompts.message(QStringLiteral("Le maximum du %1 n'a pas pu être enregistré.")
                                .arg(common::WeekdayNames[size_t(d)]),
                            MsgKind::Critical);
            return;
        }
    }
    // An empty callback simply skips the redraw.
    if (Affiche_Agenda)
        Affiche_Agenda();
}

} // namespace labo::agenda
