/*
 * An event filter on one window that turns Enter into a click on the first shown, enabled default
 * button, and Esc into closing a window that is not a QDialog.
 */
#include "platform/widgets/DialogKeys.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

namespace platform {

DialogKeys::DialogKeys(QWidget *window, std::vector<QAbstractButton *> defaults)
    : QObject(window), window_(window), defaults_(std::move(defaults)) {
    window->installEventFilter(this);
}

bool DialogKeys::eventFilter(QObject *watched, QEvent *event) {
    // Only what reached the window: no control of it took the key.
    if (watched != window_ || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keypad Enter carries KeypadModifier; masking it lets it count as plain Enter.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        for (QAbstractButton *b : defaults_)
            if (b->isVisible() && b->isEnabled()) {
                b->click();
                return true;
            }
        // With no usable default, the key passes on.
        return false;
    }
    // A QDialog handles Esc itself.
    if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && !qobject_cast<QDialog *>(window_)) {
        window_->close();
        return true;
    }
    return false;
}

} // namespace platform
