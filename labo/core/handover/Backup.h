#pragma once
// The backup the exit keeps in "Sauvegarde" of the program folder.
#include "common/Paths.h"
#include "common/db/DatabaseFiles.h"

namespace labo {

// Copies "Labo.mdb", "Medoc.txt" and "Medecin.ini" of the database folder
// into "Sauvegarde", each replacing the one kept there; a text file missing
// from the database folder removes its former copy. The database is copied
// through SQLite and a kept copy is replaced only by a complete one. The
// data controls must be closed first. The exit makes it only when the
// laboratories list holds a laboratory. Stops at the first failure.
common::db::FileResult makeBackup(const common::Paths &paths);

} // namespace labo
