#pragma once
// The program folder's states around an update, as the start-up finds them
// and the update command leaves them: an update pending, a new installation,
// the update program to park, an exchange of names interrupted.
//
// While names are exchanged, "Tmp_Labo.mdb" always holds the secretary's
// copy, here as in the update program's own recovery, so that whatever step
// a crash stops at, the folder reads one way only.
#include "common/Paths.h"
#include "common/update/FolderSteps.h"

#include <optional>

namespace labo::handover {

enum class FolderState {
    UpdatePending,       // "Labo.mdb", "Copie de Labo.mdb", "Nivor" and the update command's mark
    Installation,        // no "Labo.mdb" yet, the shipped "Copie de Labo.mdb" is there
    UpdateProgramToPark, // "Nivor" left in the program folder after an update
    Normal,
};

FolderState folderState(const common::Paths &paths);

// Why a pending update cannot be merged: "Labo.mdb" or "Copie de Labo.mdb"
// is not a file (a folder, a named pipe); empty when it can.
QString pendingUpdateProblem(const common::Paths &paths);

// Whether an update program runs on this program folder now.
bool updateRunning(const common::Paths &paths);

// A new installation: the shipped database takes its name. False when it
// could not (the start-up then goes on and reports the missing database).
bool installDatabase(const common::Paths &paths);

// Moves "Nivor" of the program folder to "Sauvegarde/Nivor", replacing the
// copy parked there. Nothing happens when it is not in the program folder.
bool parkUpdateProgram(const common::Paths &paths);

// An exchange of names left half done (by the update command or by the
// update program's recovery): the doctor's database takes "Labo.mdb" back,
// the update program is parked and the secretary's copy becomes "Copie de
// Labo.mdb" again. Nothing to do (nullopt) without "Tmp_Labo.mdb", or when
// "Labo.mdb" and "Copie de Labo.mdb" are both there beside it: that one is
// a leftover the update command reports.
std::optional<common::update::Recovery> resumeExchange(const common::Paths &paths, const common::update::Gate &gate = {});

// The update command's exchange, from "Labo.mdb" (the doctor's) and "Copie
// de Labo.mdb" (the secretary's) with the update program parked: the folder
// is marked as under update, the copy steps aside as "Tmp_Labo.mdb" (both in
// the first step), the update program leaves "Sauvegarde",
// the doctor's database becomes "Copie de Labo.mdb" and the copy "Labo.mdb".
// The update program is out before the last rename: three files without it
// would read as a copy received, the wrong way round.
struct Exchange {
    bool done = false;
    // "Labo.mdb" is the doctor's database: after a failure, the files were
    // put back. False: the update is left pending for the next start.
    bool doctorsDatabase = true;
    QString error; // French, when !done: what failed and where the files are
};
Exchange exchangeNames(const common::Paths &paths, const common::update::Gate &gate = {});

// Undoes a complete exchange (the update program did not start): the
// update program's own recovery, which leaves the folder as it was.
common::update::Recovery undoExchange(const common::Paths &paths, const common::update::Gate &gate = {});

// Where a recovery left the files, in this program's words.
QString report(const common::update::Recovery &recovery);

} // namespace labo::handover
