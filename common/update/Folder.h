#pragma once
// The files of an update, all in the update program's own folder: the
// secretary's data arrives as "Labo.mdb", the doctor's database waits as
// "Copie de Labo.mdb", and the merged file ends as "Labo.mdb".
#include <QString>

namespace common::update {

struct Folder {
    explicit Folder(QString programDir) : dir(std::move(programDir)) {}
    QString dir;

    QString file(const QString &name) const;
    QString source() const;              // "Labo.mdb"
    QString target() const;              // "Copie de Labo.mdb"
    QString safetyCopy() const;          // "Ancien1_Labo.mdb"
    QString exchangeName() const;        // "Tmp_Labo.mdb"
    QString updateMark() const;          // ".Mise à jour en cours"
    QString doctors() const;             // "Medecin.ini"
    QString updateProgram() const;       // "Nivor"
    QString parkedUpdateProgram() const; // "Sauvegarde/Nivor"
    QString mainProgram() const;         // "Labo"
};

// The name of the single-instance lock of the update program in its folder.
inline const QString InstanceName = QStringLiteral("Nivor");

} // namespace common::update
