#pragma once
#include <QDir>
#include <QString>

namespace common {

// The folders a program works in. Given to it, never read from globals, so
// that tests run against temporary folders.
struct Paths {
    QString programDir;  // the folder of the executable: settings files, the four programs
    QString databaseDir; // CheminBase: "Labo.mdb", "Medecin.ini", "Medoc.txt", absences, "Photos"
    QString configHome;  // the user's configuration folder (per-user settings, autostart)

    QString programFile(const QString &name) const { return QDir(programDir).filePath(name); }
    QString databaseFile(const QString &name) const { return QDir(databaseDir).filePath(name); }

    // For a real run: the executable's folder and the user's configuration folder.
    static Paths forRunningProgram();
};

namespace files {
inline const QString CheminBase = QStringLiteral("CheminBase.cfg");
inline const QString Vs = QStringLiteral("Vs.ini");
inline const QString HeureRV = QStringLiteral("HeureRV.cfg");
inline const QString DocAlerte = QStringLiteral("Doc_Alerte.ini");
inline const QString Medecin = QStringLiteral("Medecin.ini");
inline const QString Medoc = QStringLiteral("Medoc.txt");
inline const QString Base = QStringLiteral("Labo.mdb");
inline const QString CopieBase = QStringLiteral("Copie de Labo.mdb");
inline const QString TmpBase = QStringLiteral("Tmp_Labo.mdb");
inline const QString Ancien1Base = QStringLiteral("Ancien1_Labo.mdb");
inline const QString NewBase = QStringLiteral("New.mdb");
inline const QString AncienBase = QStringLiteral("ancien_Labo.mdb");
inline const QString Sauvegarde = QStringLiteral("Sauvegarde");
// Left in the program folder by the doctor's update command until the update
// ends: while it is there, "Labo.mdb" holds the secretary's data.
inline const QString UpdateMark = QStringLiteral(".Mise à jour en cours");
inline const QString Photos = QStringLiteral("Photos");
inline const QString Icones = QStringLiteral("icones");
inline const QString ProgLabo = QStringLiteral("Labo");
inline const QString ProgNivor = QStringLiteral("Nivor");
inline const QString ProgAlerte = QStringLiteral("Alerte");
inline const QString ProgUtile = QStringLiteral("Utile");
} // namespace files

} // namespace common
