/*
 * Fills Paths for a real run: executable folder and user configuration folder; databaseDir stays
 * empty.
 */
#include "common/Paths.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace common {

Paths Paths::forRunningProgram() {
    Paths p;
    p.programDir = QCoreApplication::applicationDirPath();
    p.configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return p;
}

} // namespace common
