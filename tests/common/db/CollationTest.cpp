/*
 * Checks the text collation used by the database. compareText and compareUtf8 ignore letter case,
 * using one-to-one folding only, and ignore trailing blanks, but they keep accents, leading and
 * inner blanks, and tabs. The tests cover chosen pairs, then antisymmetry and transitivity over
 * byte strings that include malformed UTF-8. They end with equality queries through TestDb that
 * must match names the same way.
 */
#include "tests/common/db/DbFixture.h"
#include "common/db/Collation.h"

#include <gtest/gtest.h>

using namespace common::db;

namespace {
// Only the sign of a comparison matters, so results are reduced to -1, 0 or 1 before they are
// compared.
int sign(int v) { return (v > 0) - (v < 0); }
} // namespace

TEST(Collation, LetterCaseAndTrailingBlanks) {
    struct Case {
        const char *a, *b;
        bool equal;
    } cases[] = {
        {"labo", "LABO", true},
        {"Labo  ", "LABO", true},
        {"é", "É", true},
        {"étienne ", "ÉTIENNE", true},
        {"Œnologie", "œNOLOGIE", true},
        {"straße", "STRASSE", false}, // one letter against two: simple folding only
        {"é", "e", false},            // accents count
        {"É", "E", false},
        {"d'armor", "D'ARMOR  ", true},
        {"D'ARMOR", "D ARMOR", false},
        {" LABO", "LABO", false}, // leading blanks count
        {"AB C", "ABC", false},
        {"LABO\t", "LABO", false}, // only blanks are trailing blanks
        {"", "   ", true},
    };
    for (const Case &c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(compareText(a, b) == 0, c.equal) << c.a << " / " << c.b;
        // Swapping the arguments must flip the sign of the result.
        EXPECT_EQ(sign(compareText(a, b)), -sign(compareText(b, a))) << c.a << " / " << c.b;
    }
}

TEST(Collation, IsATotalOrder) {
    // Mixed ASCII and non-ASCII, prefixes, blanks, a malformed byte: every
    // pair antisymmetric and every triple transitive, as SQLite's B-trees need.
    QList<QByteArray> samples{"",      "a",      "A",       "a ",      "ab",   "Ab",  "b",
                              "\xc3\xa9", "\xc3\x89", "e",   "\xc3\xa9t", "z",    "Z ",  "\xc5\x93",
                              "K",     "\xe2\x84\xaa" /* Kelvin sign */,     "\xff", "a\xff", "~",
                              "\xc3\xa9" "a", "\xc3\x89" "B", "\xc3\xa9\xc3\xa8", "\xc3", "\xc3\xa9\x80"};
    auto cmp = [](const QByteArray &x, const QByteArray &y) {
        // Lengths are passed explicitly, so malformed or truncated sequences are compared exactly
        // as the bytes stand.
        return sign(compareUtf8(x.constData(), int(x.size()), y.constData(), int(y.size())));
    };
    for (const auto &x : samples)
        for (const auto &y : samples) {
            // ASSERT stops at the first failing pair instead of flooding the output over every
            // pair and triple.
            ASSERT_EQ(cmp(x, y), -cmp(y, x)) << x.toHex().constData() << " " << y.toHex().constData();
            for (const auto &z : samples) {
                // Whenever x ≤ y and y ≤ z, x ≤ z must hold; equal pairs take part too.
                if (cmp(x, y) <= 0 && cmp(y, z) <= 0) {
                    ASSERT_LE(cmp(x, z), 0) << x.toHex().constData() << " " << y.toHex().constData()
                                            << " " << z.toHex().constData();
                }
            }
        }
}

TEST(Collation, QueriesFindNamesWhateverTheCaseAndBlanks) {
    TestDb t;
    t.addLabo(QStringLiteral("ÉLÉGANCE PHARMA"));
    t.addLabo(QStringLiteral("LABORATOIRES D'ARMOR"), QStringLiteral("Hélène Lefèvre"));
    t.addLabo(QStringLiteral("ELEGANCE PHARMA"));
    t.addVisite(QStringLiteral("DR BÉRANGER"), QStringLiteral("LABORATOIRES D'ARMOR"), QStringLiteral("05"),
                QStringLiteral("03"), QStringLiteral("2004"));

    struct Case {
        Table table;
        const char *column;
        const char *value;
        int rows;
    } cases[] = {
        {Table::Labo, "Labo", "élégance pharma  ", 1}, // accented, lower case, trailing blanks
        {Table::Labo, "Labo", "Elegance Pharma", 1},   // the unaccented one only
        {Table::Labo, "Labo", "laboratoires d'armor", 1},
        {Table::Labo, "Nom", "HÉLÈNE LEFÈVRE ", 1},
        {Table::Labo, "Labo", "LABORATOIRES D", 0}, // the apostrophe is data, not SQL
        {Table::Visite, "Medecin", "dr béranger ", 1},
        {Table::Visite, "Jour", "05 ", 1},
        {Table::Visite, "Jour", "5", 0}, // text stays text: "05" is not 5
    };
    for (const Case &c : cases) {
        // where() passes the value as data, so an apostrophe cannot end the SQL string. A text
        // column compares as text, so 5 does not match 05.
        const auto rows = t.db.select(RecordSource(c.table).where(QString::fromLatin1(c.column),
                                                                  QString::fromUtf8(c.value)));
        // A failed query shows the database's last error instead of a bare count mismatch.
        ASSERT_TRUE(rows) << t.db.lastError().toStdString();
        EXPECT_EQ(rows->size(), c.rows) << c.column << " = " << c.value;
    }
}
