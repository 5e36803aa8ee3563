/*
 * Ties widgets to BoundField values in both directions through the tie template. The field's
 * listener pushes its value into the widget, and the widget's change signal pushes the widget's
 * value back. A shared flag marks the pushes made by the listener, so the signals they raise are
 * not written back. Masked boxes, and line edits with a Qt input mask, turn a box holding only its
 * blanks into an empty value. Labels only get the field-to-widget direction.
 */
#include "platform/bound/BoundWidgets.h"

#include "platform/widgets/Controls.h"
#include "platform/widgets/MaskedBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <memory>

using common::db::BoundField;

namespace platform {

namespace {

// Ties both directions: `show` puts the field's value into the widget (its
// signals are then ignored), `read` gives the widget's value for the field.
template <typename W, typename Signal>
void tie(BoundField &field, W *widget, Signal signal, std::function<void(W *, const BoundField &)> show,
         std::function<QVariant(W *)> read) {
    // Shared by the listener and the signal slot, both of which outlive this call; it is true only
    // while show runs.
    auto showing = std::make_shared<bool>(false);
    // Becomes null once the widget is destroyed, so a listener fired after that does nothing.
    QPointer<W> guarded(widget);
    BoundField *f = &field;
    field.setListener([guarded, f, showing, show] {
        if (!guarded)
            return;
        *showing = true;
        show(guarded, *f);
        *showing = false;
    });
    // Held weakly: once the field is gone, the slot stops writing through the raw pointer f.
    const std::weak_ptr<const void> alive = field.lifetime();
    QObject::connect(widget, signal, widget, [widget, f, alive, showing, read] {
        if (!*showing && !alive.expired())
            f->setValue(read(widget));
    });
    *showing = true;
    // The first display runs under the flag, so filling the widget does not count as a change to
    // the field.
    show(widget, field);
    *showing = false;
}

// What the box shows with nothing typed: each place to type as "_".
QString emptyText(const QString &mask) {
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        // A backslash makes the next character literal, and a trailing backslash adds nothing. For
        // example, the mask "\#9 ##" gives "#_ __".
        if (c == u'\\') {
            if (++i < mask.size())
                out += mask.at(i);
        } else {
            out += (c == u'#' || c == u'9') ? QChar(u'_') : c;
        }
    }
    return out;
}

template <typename W> void bindPlainText(BoundField &field, W *edit) {
    tie<W>(
        field, edit, &W::textChanged,
        [](W *w, const BoundField &f) {
            // The text is set only when it differs, so a box already showing the value keeps its
            // cursor.
            if (w->toPlainText() != f.text())
                w->setPlainText(f.text());
        },
        [](W *w) { return QVariant(w->toPlainText()); });
}

template <typename L> void bindLabel(BoundField &field, L *label) {
    QPointer<L> guarded(label);
    BoundField *f = &field;
    // No signal is connected: a label only shows the field.
    field.setListener([guarded, f] {
        if (guarded)
            guarded->setText(f->text());
    });
    label->setText(field.text());
}

} // namespace

void bind(BoundField &field, QLineEdit *edit) {
    tie<QLineEdit>(
        field, edit, &QLineEdit::textChanged,
        [](QLineEdit *w, const BoundField &f) {
            if (w->text() != f.text())
                w->setText(f.text());
        },
        [](QLineEdit *w) {
            const QString t = w->text();
            // With an input mask, text that trims to nothing is stored as the empty string.
            // Without a mask, typed spaces are kept.
            return QVariant(!w->inputMask().isEmpty() && t.trimmed().isEmpty() ? QString() : t);
        });
}

void bind(BoundField &field, MaskedBox *box) {
    tie<MaskedBox>(
        field, box, &QLineEdit::textChanged,
        [](MaskedBox *w, const BoundField &f) {
            if (w->text() != f.text())
                w->setText(f.text());
        },
        [](MaskedBox *w) {
            const QString t = w->text();
            // The value is empty only when the text equals the mask's blank form exactly; a partly
            // typed "01 23 __ __ __" is stored as it is.
            return QVariant(!w->mask().isEmpty() && t == emptyText(w->mask()) ? QString() : t);
        });
}

void bind(BoundField &field, QPlainTextEdit *edit) { bindPlainText(field, edit); }
void bind(BoundField &field, QTextEdit *edit) { bindPlainText(field, edit); }

void bind(BoundField &field, QCheckBox *box) {
    tie<QCheckBox>(
        field, box, &QCheckBox::toggled,
        [](QCheckBox *w, const BoundField &f) { w->setChecked(f.yes()); },
        [](QCheckBox *w) { return QVariant(w->isChecked()); });
}

void bind(BoundField &field, QLabel *label) { bindLabel(field, label); }
void bind(BoundField &field, Label *label) { bindLabel(field, label); }

} // namespace platform
