#include "platform/services/FrenchOrder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <vector>

namespace platform {

namespace {
QCollator makeCollator() {
    QCollator c(QLocale(QLocale::French));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// One a thread: a collator is not to be used by two at once, and the
// start reads the laboratories' names on a thread of its own.
const QCollator &frenchCollator() {
    thread_local const QCollator collator = makeCollator();
    return collator;
}
} // namespace

void warmFrenchOrder() {
    // The collation library keeps what it loaded for the next collator.
    const QCollator own = makeCollator();
    own.compare(QStringLiteral("é"), QStringLiteral("e"));
}

int compareNames(const QString &a, const QString &b) { return frenchCollator().compare(a, b); }

QStringList sortedNames(const QStringList &names) {
    // Names often come in order, or nearly: a list refilled from one sorted,
    // or read in the key's order, where letter case is already ignored. A
    // name out of place is moved back to where it belongs; past a few of
    // them, a sort costs less.
    const QCollator &collator = frenchCollator();
    const auto before = [&](qsizetype a, qsizetype b) { return collator.compare(names[a], names[b]) < 0; };
    std::vector<qsizetype> order(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        order[size_t(i)] = i;
    const size_t outOfPlaceAllowed = 16 + std::min<size_t>(order.size(), 4096) / 32;
    size_t outOfPlace = 0;
    for (size_t i = 1; i < order.size(); ++i) {
        if (!before(order[i], order[i - 1]))
            continue;
        if (++outOfPlace > outOfPlaceAllowed) {
            std::stable_sort(order.begin(), order.end(), before);
            break;
        }
        // After its equals: the order among equal names is kept.
        const qsizetype name = order[i];
        const auto at = std::upper_bound(order.begin(), order.begin() + qsizetype(i), name, before);
        std::move_backward(at, order.begin() + qsizetype(i), order.begin() + qsizetype(i) + 1);
        *at = name;
    }
    if (outOfPlace == 0)
        return names;
    QStringList out;
    out.reserve(names.size());
    for (const qsizetype i : order)
        out << names[i];
    return out;
}

int sortedPosition(int count, const std::function<QString(int)> &itemAt, const QString &text) {
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (compareNames(itemAt(mid), text) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

} // namespace platform
