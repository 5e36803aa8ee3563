#pragma once
// The main program's folder on a practice database, as a doctor's
// workstation has it: the database path, the doctors of the database (the
// busy doctor among them), the options, and a start-up doctor or none.
#include <QString>

namespace bench {

// Writes "CheminBase.cfg", "Vs.ini" and "HeureRV.cfg" into `programDir`
// and "Medecin.ini" beside `databaseFile`. `startupDoctor` empty: none.
// False, with the reason on the error output, when a file could not be written.
bool settleProgramFolder(const QString &programDir, const QString &databaseFile,
                         const QString &startupDoctor = {});

} // namespace bench
