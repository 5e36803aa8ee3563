#pragma once
// The menu command "Nombre maximum de VM reçus par jour": asks the selected
// doctor's maximum for each weekday, Monday to Sunday, and records each
// answer as typed in the per-user settings store.
#include "common/WeekdayMaxima.h"

#include <QString>
#include <functional>
#include <optional>

namespace platform {
class Prompts;
}

namespace labo::agenda {

// `doctor`: the selected doctor, nullopt without a selection. `current`: the
// maxima of the last agenda refresh, offered as the answers' defaults.
// An empty answer or Cancel ends the command at once, keeping the answers
// already recorded and without redrawing; after Sunday, `Affiche_Agenda`.
void Max_VM_Jour(platform::Prompts &prompts, common::SettingsStore &settings,
                 const std::optional<QString> &doctor, const common::WeekdayMaxima &current,
                 const std::function<void()> &Affiche_Agenda);

} // namespace labo::agenda
