#include "platform/FrenchOrder.h"

#include <QCollator>
#include <QLocale>

namespace platform {

int compareNames(const QString &a, const QString &b) {
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::French));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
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
