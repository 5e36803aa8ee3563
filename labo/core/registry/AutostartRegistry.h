#pragma once
// The start of the study alert program at log-on. On this system that is the
// user's autostart entry (a desktop entry in the autostart folder of the
// user's configuration folder), not a machine-wide setting.
//
// The value procedures keep their original roles: a key is a folder of
// desktop entries, a value is the entry <nom>.desktop, and its data is the
// program the entry starts (the first word of its Exec line, unquoted).
#include "common/Paths.h"

#include <QString>

namespace labo::registry {

// The program an entry starts; "" when the entry is missing, unreadable,
// marked Hidden=true, or starts nothing. Reading never creates anything.
QString Lire_Registre(const QString &cle, const QString &nom);
// Writes the entry <nom>.desktop in the folder `cle` (created when missing),
// starting `valeur` without arguments. False when it could not be written.
bool Ecrire_Registre(const QString &cle, const QString &nom, const QString &valeur);
// Deletes the entry; true when it is gone (also when it never existed).
bool Efface_Registre(const QString &cle, const QString &nom);

// The Exec value that starts `program` without arguments, quoted and escaped
// as desktop entries require; and the way back.
QString desktopExec(const QString &program);
QString programFromExec(const QString &execValue);

// <configHome>/autostart, and the entry name of the alert program.
QString autostartDir(const common::Paths &paths);
inline const QString AlertEntryName = QStringLiteral("Quorvel");

// The alert program's entry, starting "Alerte" of the program folder.
bool Cree_Alerte_Demarrage(const common::Paths &paths);
bool Supprime_Alerte_Demarrage(const common::Paths &paths);
bool Existe_Alerte_Demarrage(const common::Paths &paths);

} // namespace labo::registry
