#include "platform/FrenchOrder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <vector>

namespace platform {

namespace {
const QCollator &frenchCollator() {
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::French));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}
} // namespace

int compareNames(const QString &a, const QString &b) { return frenchCollator().compare(a, b); }

QStringList sortedNames(const QStringList &names) {
    // Names often come in order already (a list refilled from one sorted):
    // a look along them is cheaper than sorting.
    bool ordered = true;
    for (qsizetype i = 1; i < names.size() && ordered; ++i)
        ordered = compareNames(names[i - 1], names[i]) <= 0;
    if (ordered)
        return names;
    // The names compared in place: building a sort key a name costs more
    // than the comparisons for a list of a few thousand.
    std::vector<qsizetype> order(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        order[size_t(i)] = i;
    const QCollator &collator = frenchCollator();
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return collator.compare(names[a], names[b]) < 0; });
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
