#pragma once
// The file steps of an update: the safety copy, putting the merged database
// in place, and giving the doctor his database back after a failure. Each
// asks the gate first; database files move only through the database
// layer's rules (journals settled, copies through SQLite, atomic renames).
#include "common/update/Folder.h"
#include "common/update/Gate.h"

#include "common/db/DatabaseFiles.h"

namespace common::update {

using common::db::FileResult;

// "Ancien1_Labo.mdb": a copy of "Labo.mdb" as found, written whole under a
// scratch name, then renamed over the previous one.
FileResult takeSafetyCopy(const Folder &folder, const Gate &gate = {});

// The merged "Copie de Labo.mdb" replaces "Labo.mdb" in one rename.
FileResult finishUpdate(const Folder &folder, const Gate &gate = {});

// Moves the update program into "Sauvegarde", replacing the one parked
// there. Nothing to do when it is not in the folder.
FileResult parkUpdateProgram(const Folder &folder, const Gate &gate = {});

// The mark of an update under way, written by the doctor's update command
// before it exchanges the names, removed when the update ends (merged, or
// the doctor's database given back). Only with it does "Labo.mdb" beside
// "Copie de Labo.mdb" hold the secretary's data: a program folder laid out
// by hand (a reinstall with the user's own "Labo.mdb" beside the shipped
// empty copy, a copy received while the update program was not parked) has
// none, and is never merged.
FileResult markUpdate(const Folder &folder, const Gate &gate = {});
bool updateMarked(const Folder &folder);
void unmarkUpdate(const Folder &folder);

// The three files and the mark, that make the main program start the update
// program.
bool updatePending(const Folder &folder);

// A mark no update stands behind any more (the update program gone back to
// "Sauvegarde", or no secretary's copy left to merge) is removed. Only with
// the folder to oneself: another program may be exchanging the names.
void dropStaleMark(const Folder &folder);

struct Recovery {
    bool startMain = false; // the main program opens the doctor's database and starts no update
    QString report;         // French: where the two databases are now
    // The paths of the two databases now (the copy's, even when it is gone).
    QString secretaryCopy, doctorsDatabase;
};

// After a failed update: "Labo.mdb" (the secretary's copy) steps aside as
// "Tmp_Labo.mdb", the doctor's database takes the name "Labo.mdb" back, the
// update program is parked, and the copy becomes "Copie de Labo.mdb" again.
// In this order, the main program started at any moment in between opens the
// doctor's database and never starts the update program again; a folder
// left by an interrupted recovery is completed. Without the mark, "Labo.mdb"
// beside "Copie de Labo.mdb" is the doctor's own and stays where it is. The
// mark goes once "Labo.mdb" is the doctor's database.
Recovery recoverFolder(const Folder &folder, const Gate &gate = {});

} // namespace common::update
