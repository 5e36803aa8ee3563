/*
 * Reads the program folder's update state from which of three files exist, and probes whether an
 * update program holds the folder's instance lock. It also performs the two moves the start-up
 * asks for: the shipped copy becomes the database, and the update program is parked under the
 * backup folder.
 */
#include "RemiseDemarrage.h"

#include "InstanceLock.h"
#include "db/DatabaseFiles.h"

#include <QDir>
#include <QFile>

namespace labo::remise {

using namespace common::files;

Etat etatDossier(const common::Paths &p) {
    const bool base = QFile::exists(p.programFile(Base));
    const bool copie = QFile::exists(p.programFile(CopieBase));
    const bool nivor = QFile::exists(p.programFile(ProgNivor));
    // The states are checked in order: for example, the database and the copy without Nivor give
    // Normal.
    if (base && copie && nivor)
        return Etat::MiseAJourEnAttente;
    if (!base && copie)
        return Etat::Installation;
    if (nivor)
        return Etat::NivorAParquer;
    return Etat::Normal;
}

bool nivorEnCours(const common::Paths &p) {
    platform::InstanceLock probe(p.programDir, ProgNivor);
    return !probe.tryLock(); // released at once by the destructor
}

bool installeBase(const common::Paths &p) {
    return bool(common::db::renameDatabase(p.programFile(CopieBase), p.programFile(Base)));
}

bool parqueNivor(const common::Paths &p) {
    const QString nivor = p.programFile(ProgNivor);
    if (!QFile::exists(nivor))
        return true;
    QDir(p.programDir).mkpath(Sauvegarde);
    const QString parked = QDir(p.programFile(Sauvegarde)).filePath(ProgNivor);
    // An older parked copy is removed first because QFile::rename does not overwrite; if that
    // removal fails, both files stay where they are.
    if (QFile::exists(parked) && !QFile::remove(parked))
        return false;
    return QFile::rename(nivor, parked);
}

} // namespace labo::remise
