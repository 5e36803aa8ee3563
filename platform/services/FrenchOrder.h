#pragma once
// The order of the sorted lists: ascending French order, letter case ignored
// (alain < alba < ALPHA < Etienne < ÉTIENNE < EVE < ZOE).
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// Negative, zero or positive, as a < b, a == b, a > b in that order.
int compareNames(const QString &a, const QString &b);

// Where a sorted list of `count` items, read by `itemAt`, takes `text`: after
// the items that sort before it or equal it.
int sortedPosition(int count, const std::function<QString(int)> &itemAt, const QString &text);

// Loads the collation data on the calling thread, with a collator of its
// own: the comparisons that come after, on any thread, start at once.
void warmFrenchOrder();

// The names in that order; equal names keep their order.
QStringList sortedNames(const QStringList &names);

} // namespace platform
