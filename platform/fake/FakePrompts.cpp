/*
 * Scripts user prompts for tests. Each prompt is recorded in shown and whileShown runs; then a
 * queued answer of the matching kind is taken from the front of the queue. A missing answer, or
 * one of the wrong kind, adds a gtest failure without consuming the queue, and the prompt acts as
 * if refused or cancelled. Messages take no answer, and a message balloon takes one only when a
 * Button answer is at the front. Answers still queued fail the test when the fake is destroyed.
 */
#include "platform/fake/FakePrompts.h"

#include <gtest/gtest.h>

namespace platform {

FakePrompts::FakePrompts(QString defaultTitle) : title_(std::move(defaultTitle)) {}

FakePrompts::~FakePrompts() {
    // Every text shown is listed, to help find where the script and the program went separate
    // ways.
    EXPECT_TRUE(answers_.empty()) << answers_.size()
                                  << " scripted answer(s) were never asked for; shown:\n"
                                  << texts().join(QStringLiteral("\n---\n")).toStdString();
}

FakePrompts &FakePrompts::yes() { answers_.emplace_back(YesNo{true}); return *this; }
FakePrompts &FakePrompts::no() { answers_.emplace_back(YesNo{false}); return *this; }
FakePrompts &FakePrompts::answer(const QString &t) { answers_.emplace_back(Input{t}); return *this; }
FakePrompts &FakePrompts::cancel() { answers_.emplace_back(Input{std::nullopt}); return *this; }
FakePrompts &FakePrompts::pick(const QString &p) { answers_.emplace_back(Pick{p}); return *this; }
FakePrompts &FakePrompts::cancelPick() { answers_.emplace_back(Pick{std::nullopt}); return *this; }
FakePrompts &FakePrompts::button(int n) { answers_.emplace_back(Button{n}); return *this; }

QStringList FakePrompts::texts() const {
    QStringList out;
    for (const auto &s : shown)
        out << s.text;
    return out;
}

bool FakePrompts::saw(const QString &text) const { return texts().contains(text); }

void FakePrompts::record(const Shown &s) {
    shown.push_back(s);
    if (whileShown)
        whileShown(s);
}

// Only the front answer is looked at, so answers are consumed strictly in the order they were
// queued.
template <class T>
std::optional<T> FakePrompts::take(const char *what, const QString &text) {
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected " << what << ": " << text.toStdString();
        return std::nullopt;
    }
    // A mismatched answer stays queued; unless it is taken later, the destructor reports it as
    // well.
    if (!std::holds_alternative<T>(answers_.front())) {
        ADD_FAILURE() << "a " << what << " came where another kind of answer was queued: "
                      << text.toStdString();
        return std::nullopt;
    }
    T a = std::get<T>(answers_.front());
    answers_.pop_front();
    return a;
}

void FakePrompts::message(const QString &text, MsgKind kind, const QString &title) {
    Shown s;
    s.what = What::Message;
    s.kind = kind;
    s.title = titleOr(title);
    s.text = text;
    record(s);
}

bool FakePrompts::question(const QString &text, const QString &title, bool defaultNo,
                           MsgKind icon) {
    Shown s;
    s.what = What::Question;
    s.kind = icon;
    s.title = titleOr(title);
    s.text = text;
    s.defaultNo = defaultNo;
    record(s);
    auto a = take<YesNo>("question", text);
    // A missing answer counts as no.
    return a && a->yes;
}

std::optional<QString> FakePrompts::input(const QString &prompt, const QString &title,
                                          const QString &defaultText) {
    Shown s;
    s.what = What::Input;
    s.title = titleOr(title);
    s.text = prompt;
    s.defaultText = defaultText;
    record(s);
    auto a = take<Input>("input box", prompt);
    // A cancel() answer and a missing answer both give nullopt.
    return a ? a->text : std::nullopt;
}

std::optional<QString> FakePrompts::openFile(const QString &title, const QString &filter,
                                             const QString &) {
    Shown s;
    s.what = What::OpenFile;
    s.title = title;
    // The title also serves as the text, so texts() and saw() find file dialogs too.
    s.text = title;
    s.filter = filter;
    record(s);
    auto a = take<Pick>("file dialog", title);
    return a ? a->path : std::nullopt;
}

int FakePrompts::balloon(QWidget *anchor, const QString &text, BalloonMode mode,
                         const BalloonStyle &style) {
    Shown s;
    s.what = What::Balloon;
    s.text = text;
    s.anchor = anchor;
    s.style = style;
    s.mode = mode;
    record(s);
    // A message balloon needs no scripted answer: its one button can only mean OK.
    if (mode == BalloonMode::Message && (answers_.empty() || !std::holds_alternative<Button>(answers_.front())))
        return 1;
    auto a = take<Button>("balloon", text);
    // A balloon in any other mode with no Button answer returns 0.
    return a ? a->n : 0;
}

} // namespace platform
