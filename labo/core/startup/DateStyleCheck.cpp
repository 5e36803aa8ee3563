/*
 * Checks the length and separator position of today's date as the start-up writes it.
 */
#include "labo/core/startup/DateStyleCheck.h"

namespace labo::startup {

bool dateStyleAccepted(const QString &today) { return today.size() == 10 && today.at(2) == QLatin1Char('/'); }

} // namespace labo::startup
