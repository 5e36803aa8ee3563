#pragma once
// The program folder's states around an update, as the start-up finds them:
// an update pending, a new installation, the update program to park.
#include "Paths.h"

namespace labo::remise {

enum class Etat {
    MiseAJourEnAttente, // "Labo.mdb", "Copie de Labo.mdb" and "Nivor" in the program folder
    Installation,       // no "Labo.mdb" yet, the shipped "Copie de Labo.mdb" is there
    NivorAParquer,      // "Nivor" left in the program folder after an update
    Normal,
};

Etat etatDossier(const common::Paths &paths);

// Whether an update program runs on this program folder now.
bool nivorEnCours(const common::Paths &paths);

// A new installation: the shipped database takes its name. False when it
// could not (the start-up then goes on and reports the missing database).
bool installeBase(const common::Paths &paths);

// Moves "Nivor" of the program folder to "Sauvegarde/Nivor", replacing the
// copy parked there. Nothing happens when it is not in the program folder.
bool parqueNivor(const common::Paths &paths);

} // namespace labo::remise
