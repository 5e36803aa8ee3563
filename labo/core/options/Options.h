#pragma once
// The options of the "Options" menu as the module keeps them: each change
// goes into the module's state, which the next booking or layout reads, and
// into the file that keeps it, rewritten whole from the current values.
#include "labo/core/ModuleState.h"
#include "common/Paths.h"

namespace labo::options {

enum class Option {
    InterfaceColoree,  // "HeureRV.cfg"
    EnregistreHeureRV, // "HeureRV.cfg"
    SansConfirmation,  // "Vs.ini"
};

// The settings file of the program folder that keeps the option.
const QString &fileOf(Option o);

// Sets the option on or off and rewrites its file; false when the file could
// not be written (the option holds until the program ends all the same).
bool set(ModuleState &m, const common::Paths &paths, Option o, bool on);

// No doctor selected at start-up any more; false when "Vs.ini" could not be
// written.
bool clearStartupDoctor(ModuleState &m, const common::Paths &paths);

} // namespace labo::options
