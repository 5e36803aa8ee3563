#pragma once
#include <QString>

namespace labo {
// The program's version, its three numbers joined by ".".
inline const QString VersionProgramme = QStringLiteral("1.3.4");
} // namespace labo
