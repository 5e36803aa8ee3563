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
    // One sort key a name: far quicker than comparing the names themselves.
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        keys.emplace_back(frenchCollator().sortKey(names[i]), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    QStringList out;
    out.reserve(names.size());
    for (const auto &[key, i] : keys)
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
