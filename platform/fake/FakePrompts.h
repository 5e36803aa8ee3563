#pragma once
// Scripted prompts for tests: answers are queued in order, everything shown is
// recorded, and a prompt that needs an answer nobody queued fails the test.
#include "platform/services/Prompts.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <variant>
#include <vector>

namespace platform {

class FakePrompts : public Prompts {
public:
    enum class What { Message, Question, Input, OpenFile, Balloon };
    struct Shown {
        What what = What::Message;
        MsgKind kind = MsgKind::Plain; // icon of messages and questions
        QString title;
        QString text;
        QWidget *anchor = nullptr;     // balloons only
        BalloonStyle style;            // balloons only
        BalloonMode mode = BalloonMode::Message;
        bool defaultNo = false;        // questions only
        QString defaultText;           // input boxes only
        QString filter;                // file dialogs only
    };

    explicit FakePrompts(QString defaultTitle = QStringLiteral("Gestion de la visite médicale"));
    ~FakePrompts() override; // fails the test when queued answers were never asked for

    // Queue the next answers.
    FakePrompts &yes();
    FakePrompts &no();
    FakePrompts &answer(const QString &text); // input box
    FakePrompts &cancel();                    // input box
    FakePrompts &pick(const QString &path);   // file dialog
    FakePrompts &cancelPick();                // file dialog
    FakePrompts &button(int n);               // balloon

    std::vector<Shown> shown;
    // What happens elsewhere while a prompt waits for the user (another
    // program at work, say): called once each prompt is recorded.
    std::function<void(const Shown &)> whileShown;
    QStringList texts() const;          // every text shown, in order
    bool saw(const QString &text) const; // some prompt showed exactly this text
    const Shown *last() const { return shown.empty() ? nullptr : &shown.back(); }
    size_t pending() const { return answers_.size(); }
    void clear() { shown.clear(); answers_.clear(); whileShown = nullptr; }

    void message(const QString &text, MsgKind kind, const QString &title) override;
    bool question(const QString &text, const QString &title, bool defaultNo,
                  MsgKind icon) override;
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &defaultText) override;
    std::optional<QString> openFile(const QString &title, const QString &filter,
                                    const QString &startDir) override;
    int balloon(QWidget *anchor, const QString &text, BalloonMode mode,
                const BalloonStyle &style) override;
    QString defaultTitle() const override { return title_; }

private:
    struct YesNo { bool yes; };
    struct Input { std::optional<QString> text; };
    struct Pick { std::optional<QString> path; };
    struct Button { int n; };
    using Answer = std::variant<YesNo, Input, Pick, Button>;

    void record(const Shown &s);
    template <class T> std::optional<T> take(const char *what, const QString &text);
    QString titleOr(const QString &t) const { return t.isEmpty() ? title_ : t; }

    QString title_;
    std::deque<Answer> answers_;
};

} // namespace platform
