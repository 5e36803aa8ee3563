#include "platform/fake/FakePrompts.h"
#include "platform/fake/FakeSystem.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using platform::FakePrompts;
using platform::MsgKind;

TEST(FakePrompts, AnswersInOrderAndRecordsEverything) {
    FakePrompts p(QStringLiteral("Mise à jour"));
    // Five answers are queued for five prompts: Q1 takes yes, the first input takes DUPONT, the
    // second takes cancel, Q2 takes no, and the file choice takes the path.
    p.yes().answer(QStringLiteral("DUPONT")).cancel().no().pick(QStringLiteral("/x/Labo.mdb"));

    // A message takes no answer from the queue, so the yes is still first for Q1.
    p.message(QStringLiteral("Bonjour"), MsgKind::Information, {});
    EXPECT_TRUE(p.question(QStringLiteral("Q1 ?"), {}, false, MsgKind::QuestionOk));
    EXPECT_EQ(p.input(QStringLiteral("Nom"), QStringLiteral("Titre"), {}), QStringLiteral("DUPONT"));
    EXPECT_EQ(p.input(QStringLiteral("Nom"), {}, {}), std::nullopt); // Cancel is not ""
    EXPECT_FALSE(p.question(QStringLiteral("Q2 ?"), {}, true, MsgKind::Plain));
    EXPECT_EQ(p.openFile(QStringLiteral("Sélection"), QStringLiteral("*.mdb"), {}),
              QStringLiteral("/x/Labo.mdb"));

    // The message is recorded too, so the six entries follow the call order: message, Q1, two
    // inputs, Q2, file choice.
    ASSERT_EQ(p.shown.size(), 6u);
    EXPECT_EQ(p.shown[0].kind, MsgKind::Information);
    // A prompt given no title is recorded with the title passed to the constructor.
    EXPECT_EQ(p.shown[0].title, QStringLiteral("Mise à jour")); // the program's own title
    EXPECT_EQ(p.shown[2].title, QStringLiteral("Titre"));
    EXPECT_TRUE(p.shown[4].defaultNo);
    EXPECT_EQ(p.shown[1].kind, MsgKind::QuestionOk);
    EXPECT_EQ(p.shown[4].kind, MsgKind::Plain); // a question without icon
    EXPECT_EQ(p.texts().first(), QStringLiteral("Bonjour"));
    EXPECT_TRUE(p.saw(QStringLiteral("Q2 ?")));
    // Every queued answer has been used, none left over.
    EXPECT_EQ(p.pending(), 0u);
}

TEST(FakePrompts, EmptyInputDiffersFromCancel) {
    FakePrompts p;
    // A queued empty string is answered as a value, unlike cancel, which gives nullopt.
    p.answer(QString());
    auto a = p.input(QStringLiteral("x"), {}, {});
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(a->isEmpty());
}

// The three failure cases are checked in turn: a prompt with nothing queued, an answer of another
// kind than the prompt, and an answer still queued when the fake goes out of scope at the end of
// its block.
TEST(FakePrompts, UnscriptedOrMismatchedPromptFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            FakePrompts p;
            EXPECT_FALSE(p.question(QStringLiteral("Quitter ?"), {}, false, MsgKind::QuestionOk));
        },
        "unexpected question");
    EXPECT_NONFATAL_FAILURE(
        {
            FakePrompts p;
            p.yes();
            EXPECT_EQ(p.input(QStringLiteral("Nom"), {}, {}), std::nullopt);
            p.clear();
        },
        "another kind of answer");
    EXPECT_NONFATAL_FAILURE({ FakePrompts p; p.yes(); }, "never asked for");
}

TEST(FakePrompts, BalloonMessageNeedsNoAnswerQuestionDoes) {
    FakePrompts p;
    // A message balloon returns 1 with nothing queued; a question balloon returns the button
    // number queued by button(2). Both are recorded.
    EXPECT_EQ(p.balloon(nullptr, QStringLiteral("Merci"), platform::BalloonMode::Message, {}), 1);
    p.button(2);
    EXPECT_EQ(p.balloon(nullptr, QStringLiteral("Voir ?"), platform::BalloonMode::Question, {}), 2);
    EXPECT_EQ(p.shown.size(), 2u);
}

TEST(FakeDateStyle, WritesTodayInItsStyle) {
    platform::FakeDateStyle s(QStringLiteral("MM/dd/yyyy"));
    // The date is written with the pattern given: 6 December 2026 gives "12/06/2026".
    EXPECT_EQ(s.shortDate(QDate(2026, 12, 6)), QStringLiteral("12/06/2026"));
}
