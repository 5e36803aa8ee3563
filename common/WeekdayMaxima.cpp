#include "common/WeekdayMaxima.h"

#include "common/Dates.h"

#include <cmath>

namespace common {

QString maximaSection(const QString &doctor) { return QStringLiteral("Quorvel") + doctor; }

namespace {

// The leading number of a stored text (blanks, a sign, digits, a decimal
// point and more digits), rounded half to even; 0 when there is none. A
// number of six digits or more gives +-1e6, out of range whatever follows
// (and a long run would overflow a double).
double leadingNumber(const QString &stored) {
    qsizetype i = 0;
    while (i < stored.size() && (stored[i] == u' ' || stored[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    const bool negative = i < stored.size() && stored[i] == u'-';
    if (i < stored.size() && (stored[i] == u'-' || stored[i] == u'+'))
        ++i;
    auto digits = [&] {
        while (i < stored.size() && stored[i] >= u'0' && stored[i] <= u'9')
            ++i;
    };
    const qsizetype intStart = i;
    digits();
    QStringView whole = QStringView(stored).mid(intStart, i - intStart);
    while (whole.size() > 1 && whole.front() == u'0')
        whole = whole.mid(1);
    if (whole.size() > 5)
        return negative ? -1e6 : 1e6;
    if (i < stored.size() && stored[i] == u'.') {
        ++i;
        digits();
    }
    bool ok = false;
    const double value = stored.mid(start, i - start).toDouble(&ok); // C locale: "." only
    if (!ok || !std::isfinite(value))
        return 0;
    return std::nearbyint(value);
}

} // namespace

int16_t readMaximum(const QString &stored) {
    const double value = leadingNumber(stored);
    if (value > INT16_MAX)
        return INT16_MAX;
    if (value < INT16_MIN)
        return INT16_MIN;
    return static_cast<int16_t>(value);
}

bool maximumInRange(const QString &typed) {
    const double value = leadingNumber(typed);
    return value >= INT16_MIN && value <= INT16_MAX;
}

WeekdayMaxima readWeekdayMaxima(const SettingsStore &store, const QString &doctor) {
    WeekdayMaxima maxima{};
    const QString section = maximaSection(doctor);
    for (int d = 0; d < 7; ++d)
        maxima[d] = readMaximum(store.GetSetting(MaximaApplication, section, WeekdayNames[d]));
    return maxima;
}

bool saveWeekdayMaximum(SettingsStore &store, const QString &doctor, int weekday,
                        const QString &typed) {
    if (weekday < 0 || weekday > 6)
        return false;
    return store.SaveSetting(MaximaApplication, maximaSection(doctor), WeekdayNames[weekday], typed);
}

} // namespace common
