/*
 * Formats dates in the C locale, by the chosen format alone.
 */
#include "platform/fake/FakeSystem.h"

#include <QLocale>

namespace platform {

QString FakeDateStyle::shortDate(const QDate &d) const {
    return QLocale::c().toString(d, format);
}

} // namespace platform
