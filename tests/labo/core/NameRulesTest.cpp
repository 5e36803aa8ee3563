// The one rule of the names every door registers or renames: blanks alone
// are no name, a name never breaks a line, and a name listed already is
// found as the database finds it.
#include "labo/core/NameRules.h"

#include <gtest/gtest.h>

using namespace labo::names;

TEST(NameRules, OneVerdictForEveryName) {
    const QStringList listed{QStringLiteral("DOLIPRANE"), QStringLiteral("ASPÉGIC"), QStringLiteral(" STRASSE")};
    const struct {
        QString name;
        Verdict verdict;
    } cases[] = {
        {QString(), Verdict::Blank},
        {QStringLiteral("   "), Verdict::Blank},
        {QStringLiteral("\t"), Verdict::BreaksTheLine},
        {QStringLiteral("A\tB"), Verdict::BreaksTheLine},
        {QStringLiteral("A\nB"), Verdict::BreaksTheLine},
        {QStringLiteral("A\rB"), Verdict::BreaksTheLine},
        {QStringLiteral("A") + QChar(0) + QStringLiteral("B"), Verdict::BreaksTheLine},
        {QStringLiteral("A\u2028B"), Verdict::BreaksTheLine},
        {QStringLiteral("A\u2029B"), Verdict::BreaksTheLine},
        {QStringLiteral("DOLIPRANE "), Verdict::Listed}, // the database's key finds it
        {QStringLiteral("  doliprane"), Verdict::Listed},
        {QStringLiteral("aspégic"), Verdict::Listed},
        {QStringLiteral("STRASSE"), Verdict::Listed},
        {QStringLiteral("ASPEGIC"), Verdict::Free}, // an accent is a letter of its own
        {QStringLiteral("STRAßE"), Verdict::Free},  // as the database folds it
        {QStringLiteral("L'ORÉE"), Verdict::Free},
        {QStringLiteral("A\u00A0B"), Verdict::Free}, // a blank that breaks no line
    };
    for (const auto &c : cases)
        EXPECT_EQ(judge(c.name, listed), c.verdict) << c.name.toStdString();
}

TEST(NameRules, OnlyBlanksAroundAreDropped) {
    EXPECT_EQ(withoutBlanksAround(QStringLiteral("  Lefèvre ")), QStringLiteral("Lefèvre"));
    EXPECT_EQ(withoutBlanksAround(QStringLiteral(" A\n")), QStringLiteral("A\n")) << "left to the rule to refuse";
    EXPECT_EQ(withoutBlanksAround(QStringLiteral("   ")), QString());
}
