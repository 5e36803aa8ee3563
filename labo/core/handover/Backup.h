#pragma once
// The backup the exit keeps in "Sauvegarde" of the program folder.
#include "common/Paths.h"

#include <QStringList>

namespace labo::handover {

// Where a damaged database's copy goes, beside the last good one.
inline const QString CopieBaseEndommagee = QStringLiteral("Copie de Labo endommagée.mdb");

struct Backup {
    QString failure;       // why the backup stopped, in French; empty when it did not
    QStringList notSaved;  // then: the files not copied ("Labo.mdb", "Medoc.txt", "Medecin.ini")
    QString database;      // the database copied
    bool damaged = false;  // the database failed its check: copied as CopieBaseEndommagee
    bool formerKept = false; // then: the former "Copie de Labo.mdb" is there, untouched
    bool complete() const { return failure.isEmpty() && !damaged; }
};

// Copies "Labo.mdb", "Medoc.txt" and "Medecin.ini" of the database folder
// into "Sauvegarde", each replacing the one kept there; a text file missing
// from the database folder removes its former copy. The database is copied
// through SQLite and checked in the same read: a kept copy is replaced only
// by a complete and sound one. Stops at the first failure, so that the
// files kept are of one moment. The data controls must be closed first. The
// exit makes it only when the laboratories list holds a laboratory.
Backup makeBackup(const common::Paths &paths);

// What the user must hear of a backup, in French; empty when it is complete.
QString backupMessage(const Backup &b);

} // namespace labo::handover
