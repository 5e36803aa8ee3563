/*
 * Shows the prompts as modal Qt dialogs on the stored parent: message and yes/no boxes sized to
 * their text, a text input box, the open-file dialog and a frameless balloon placed under a
 * control. Each call builds its dialog on the stack, runs exec() and turns the result into a bool,
 * an optional or a number. An empty title falls back to the default one. isPromptWindow tells
 * these dialogs apart from the program's forms by their Qt class or, for the balloon, by a marker
 * property.
 */
#include "platform/widgets/QtPrompts.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace platform {

namespace {

// French sets a blank before "!", "?", ":" and ";": a non-breaking one keeps
// the sign on the line of its word when the text wraps.
QString signsWithTheirWord(QString text) {
    // Starts at 1 so that each sign is checked against the character before it. For example, in
    // "Attention !" the blank at index 9 is replaced, so the word and its sign form one
    // unbreakable unit.
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i - 1] == u' ' && (text[i] == u'!' || text[i] == u'?' || text[i] == u':' || text[i] == u';'))
            text[i - 1] = QChar::Nbsp;
    return text;
}

// The text, and a box wide enough for its longest line up to half the
// screen: a message of one line stays on one line.
void setText(QMessageBox &box, const QString &text) {
    // Plain text keeps a '<' in a message from being read as markup, and keeps the label's text
    // the same string that is measured below.
    box.setTextFormat(Qt::PlainText);
    box.setText(signsWithTheirWord(text));
    // The label is found by the object name Qt gives its message box label. If it is not found,
    // the box keeps Qt's own width.
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!label || !screen)
        return;
    const QFontMetrics metrics(label->font());
    int widest = 0;
    // The label holds the text after the blank swap. Each line is measured and the widest is kept;
    // one average character is added so that the text does not wrap at its exact width.
    for (const QString &line : label->text().split(u'\n'))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // The width is capped at half the available screen width, so a longer line still wraps.
    label->setMinimumWidth(qMin(widest + metrics.averageCharWidth(), screen->availableGeometry().width() / 2));
}

} // namespace

QtPrompts::QtPrompts(QString defaultTitle, QWidget *parent)
    : title_(std::move(defaultTitle)), parent_(parent) {}

void QtPrompts::message(const QString &text, MsgKind kind, const QString &title) {
    QMessageBox box(parent_);
    box.setWindowTitle(titleOr(title));
    setText(box, text);
    // Each kind maps to one Qt icon. Exclamation gets Qt's warning icon, and QuestionOk shows the
    // question mark with only an OK button.
    switch (kind) {
    case MsgKind::Information: box.setIcon(QMessageBox::Information); break;
    case MsgKind::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgKind::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgKind::QuestionOk: box.setIcon(QMessageBox::Question); break;
    case MsgKind::Plain: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtPrompts::question(const QString &text, const QString &title, bool defaultNo,
                         MsgKind icon) {
    QMessageBox box(parent_);
    box.setWindowTitle(titleOr(title));
    setText(box, text);
    // Any kind other than Plain and Information, including Critical and Exclamation, gets the
    // question icon.
    box.setIcon(icon == MsgKind::Plain         ? QMessageBox::NoIcon
                : icon == MsgKind::Information ? QMessageBox::Information
                                               : QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(defaultNo ? QMessageBox::No : QMessageBox::Yes);
    // Escape and closing the box both count as No, so only an explicit Yes returns true.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtPrompts::input(const QString &prompt, const QString &title,
                                        const QString &defaultText) {
    QInputDialog dlg(parent_);
    dlg.setWindowTitle(titleOr(title));
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    dlg.setInputMode(QInputDialog::TextInput);
    // Cancel returns no value. This keeps it apart from an accepted empty text, which comes back
    // as an empty string.
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

std::optional<QString> QtPrompts::openFile(const QString &title, const QString &filter,
                                           const QString &startDir) {
    const QString f = QFileDialog::getOpenFileName(parent_, title, startDir, filter);
    // The dialog returns an empty name when it is cancelled, so emptiness is the only sign of a
    // cancel.
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

namespace {
// Marks the balloon among the prompts' windows.
constexpr char BalloonProperty[] = "quorvelBalloon";

// A frameless tool window over the anchor's window, styled from the given colours. It has Oui and
// Non buttons that end it with 1 and 2, or a single OK button that ends it with 1.
class Balloon : public QDialog {
public:
    Balloon(QWidget *anchor, const QString &text, BalloonMode mode, const BalloonStyle &st)
        : QDialog(anchor ? anchor->window() : nullptr,
                  Qt::Tool | Qt::FramelessWindowHint) {
        setProperty(BalloonProperty, true);
        setAttribute(Qt::WA_TranslucentBackground, false);
        setStyleSheet(QStringLiteral("QDialog { background: %1; border: 2px solid %2; border-radius: 8px; }"
                                     "QLabel { color: %3; font: bold 12pt 'Times New Roman'; }"
                                     "QPushButton { background: yellow; color: navy; min-width: 60px; }")
                          .arg(st.background.name(), st.border.name(), st.text.name()));
        auto *lay = new QVBoxLayout(this);
        auto *label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        lay->addWidget(label);
        auto *row = new QHBoxLayout;
        row->addStretch();
        if (mode == BalloonMode::Question) {
            auto *yes = new QPushButton(QStringLiteral("Oui"), this);
            auto *no = new QPushButton(QStringLiteral("Non"), this);
            // The value passed to done() becomes the result of exec(), which balloon() reads.
            connect(yes, &QPushButton::clicked, this, [this] { done(1); });
            connect(no, &QPushButton::clicked, this, [this] { done(2); });
            row->addWidget(yes);
            row->addWidget(no);
            yes->setDefault(true);
        } else {
            auto *ok = new QPushButton(QStringLiteral("OK"), this);
            connect(ok, &QPushButton::clicked, this, [this] { done(1); });
            row->addWidget(ok);
            ok->setDefault(true);
        }
        lay->addLayout(row);
        if (anchor) {
            // adjustSize fixes the real width and height before the clamp below uses them.
            adjustSize();
            QPoint at = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
            // On the screen whole: under a control near its edge the buttons would be out of reach.
            if (const QScreen *screen = anchor->screen()) {
                const QRect room = screen->availableGeometry();
                // The upper bound is the last x at which the right edge still lies on the screen.
                // max keeps that bound at least the left edge when the balloon is wider than the
                // screen, since std::clamp needs low ≤ high. For example, with room 0..1919, width
                // 300 and an anchor centre at 1800, x becomes 1620.
                at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - width())));
                at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - height())));
            }
            move(at);
        }
    }
};
} // namespace

bool isPromptWindow(const QWidget *window) {
    return qobject_cast<const QMessageBox *>(window) || qobject_cast<const QInputDialog *>(window) ||
           qobject_cast<const QFileDialog *>(window) || qobject_cast<const QAbstractPrintDialog *>(window) ||
           (window && window->property(BalloonProperty).toBool());
}

int QtPrompts::balloon(QWidget *anchor, const QString &text, BalloonMode mode,
                       const BalloonStyle &style) {
    Balloon b(anchor, text, mode, style);
    const int r = b.exec();
    // Closing the balloon without a button (Escape gives 0) counts as Non, 2, in either mode.
    return r <= 0 ? 2 : r;
}

} // namespace platform
