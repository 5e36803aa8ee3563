#pragma once
// Message boxes, questions, input boxes, the file dialog and the balloon:
// every modal exchange with the user goes through here so that tests can
// script the answers instead of blocking on a dialog.
#include <QColor>
#include <QString>
#include <optional>

class QWidget;

namespace platform {

enum class MsgKind { Information, Critical, Exclamation, QuestionOk, Plain };

enum class BalloonMode { Message = 1, Question = 2 };

struct BalloonStyle {
    QColor background{255, 255, 192};
    QColor text{192, 0, 0};
    QColor border{0, 0, 192};
};

class Prompts {
public:
    virtual ~Prompts() = default;

    // An empty title means the program's own title.
    virtual void message(const QString &text, MsgKind kind = MsgKind::Plain,
                         const QString &title = {}) = 0;
    // Yes/no question; true for Yes. `icon` is QuestionOk (the question icon,
    // the usual case), Information or Plain (no icon), as each question says.
    virtual bool question(const QString &text, const QString &title = {},
                          bool defaultNo = false, MsgKind icon = MsgKind::QuestionOk) = 0;
    // Input box; nullopt for Cancel, which differs from an empty answer.
    virtual std::optional<QString> input(const QString &prompt, const QString &title = {},
                                         const QString &defaultText = {}) = 0;
    // File open dialog; nullopt when cancelled. filter as Qt writes it ("Base (*.mdb)").
    virtual std::optional<QString> openFile(const QString &title, const QString &filter,
                                            const QString &startDir = {}) = 0;
    // Balloon next to a control; returns the number of the button pressed, 1 for the first.
    virtual int balloon(QWidget *anchor, const QString &text, BalloonMode mode,
                        const BalloonStyle &style = {}) = 0;

    virtual QString defaultTitle() const = 0;
};

} // namespace platform
