#pragma once
// The system's failures in the programs' own words: every message that names
// why a file could not be read or written takes its reason from here, so
// that no English text of the system reaches the user.
#include <QString>

namespace platform {

// The reason for an `errno` value, in French, lower case, without a final
// point ("disque plein", "accès refusé"); an unknown value says its number.
QString systemErrorText(int errnoValue);

} // namespace platform
