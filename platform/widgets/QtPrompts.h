#pragma once
// The real dialogs of the prompts: message boxes, input boxes, the file
// dialog and the balloon, as Qt widgets.
#include "platform/services/Prompts.h"

namespace platform {

// The real dialogs, with the program's default title.
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QString defaultTitle, QWidget *parent = nullptr);
    void setParent(QWidget *parent) { parent_ = parent; }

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
    QString titleOr(const QString &t) const { return t.isEmpty() ? title_ : t; }
    QString title_;
    QWidget *parent_;
};

// Whether a window is a prompt's rather than one of the program's forms: a
// message, input or file box, the balloon, the print dialog. Its closing
// gives the activation back to the window under it, as no form's closing.
bool isPromptWindow(const QWidget *window);

} // namespace platform
