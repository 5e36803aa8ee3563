#include "platform/services/FrenchOrder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// What a plain stable sort in French order gives.
QStringList reference(QStringList names) {
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return platform::compareNames(a, b) < 0; });
    return names;
}

QStringList numbered(int count, const QString &prefix) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    return out;
}

} // namespace

// Whether the names come in order, nearly (as read in a key's order, accents
// and letter case aside) or anyhow, the order is the French one and equal
// names (letter case aside) keep theirs.
TEST(FrenchOrder, SortedNamesIsAStableSortWhateverTheOrderGiven) {
    const QStringList accents = {QString::fromUtf8("ÉTIENNE"), "Etienne", "eve", "EVE", QString::fromUtf8("ÉLODIE")};
    QStringList ordered = numbered(300, "LABO ");
    QStringList nearly = ordered;
    for (const QString &a : accents) // after Z in code order, among the E in French order
        nearly << a;
    QStringList reversed = ordered + accents;
    std::reverse(reversed.begin(), reversed.end());
    const QStringList cases[] = {ordered, nearly, reversed, accents, {}, {"seul"}};
    for (const QStringList &names : cases)
        EXPECT_EQ(platform::sortedNames(names), reference(names)) << names.join(u',').left(80).toStdString();

    const QStringList sorted = platform::sortedNames(nearly);
    EXPECT_LT(sorted.indexOf(QString::fromUtf8("ÉTIENNE")), sorted.indexOf("LABO 0000"));
    EXPECT_EQ(sorted.indexOf("eve") + 1, sorted.indexOf("EVE")) << "equals keep their order";
}
