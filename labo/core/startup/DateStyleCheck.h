#pragma once
#include <QString>

namespace labo::startup {

// The short-date style test of the start-up: today written in the user's
// style must be ten characters with "/" in third place (dd/MM/yyyy, and
// MM/dd/yyyy alike).
bool dateStyleAccepted(const QString &today);

} // namespace labo::startup
