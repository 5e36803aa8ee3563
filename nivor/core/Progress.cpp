/*
 * Formats a phase count, padding non-negative numbers with a leading blank.
 */
#include "nivor/core/Progress.h"

namespace nivor {

QString countText(int n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }

} // namespace nivor
