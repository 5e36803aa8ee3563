/*
 * Applies a menu option to the module state and rewrites the file that holds it: SansConfirmation
 * and the start-up doctor go to Vs.ini, the two other options to HeureRV.cfg.
 */
#include "labo/core/options/Options.h"

#include "common/SettingsFiles.h"

namespace labo::options {

using namespace common::files;

const QString &fileOf(Option o) { return o == Option::SansConfirmation ? Vs : HeureRV; }

bool set(ModuleState &m, const common::Paths &paths, Option o, bool on) {
    const uint8_t value = on ? 1 : 0;
    switch (o) {
    case Option::InterfaceColoree: m.InterfaceColoree = value; break;
    case Option::EnregistreHeureRV: m.EnregistreHeureRV = value; break;
    case Option::SansConfirmation:
        m.SansConfirmation = value;
        return common::writeVsIni(paths.programFile(Vs), m);
    }
    // Reached only by the two HeureRV options, since SansConfirmation returns above.
    return common::writeHeureRv(paths.programFile(HeureRV), m);
}

bool clearStartupDoctor(ModuleState &m, const common::Paths &paths) {
    m.MedecinLancement = -1;
    return common::writeVsIni(paths.programFile(Vs), m);
}

} // namespace labo::options
