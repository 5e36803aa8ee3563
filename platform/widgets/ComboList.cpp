/*
 * Builds one of two widget sets according to its style and gives both the same interface.
 * DropDownList wraps a QComboBox: quiet_ silences clicks while the program inserts, removes or
 * selects, and last_ keeps the chosen index so that only a real change or a user's re-pick raises
 * click. Simple lays a QLineEdit over a ListBox, forwards the list's clicks and double clicks, and
 * filters the field's keys so that arrows and page keys move through the list. Each method
 * forwards to whichever set exists; the other pointers stay null.
 */
#include "platform/widgets/ComboList.h"

#include "platform/services/FrenchOrder.h"
#include "platform/widgets/ListBox.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <utility>

namespace platform {

ComboList::ComboList(Style style, QWidget *parent) : QWidget(parent), style_(style) {
    if (style == Style::DropDownList) {
        combo_ = new QComboBox(this);
        connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
            // Computed before comboChanged updates last_. A user's pick that changes the item sets
            // it; changes made under quiet_ never do.
            changed_ = !quiet_ && index != last_;
            comboChanged(index);
        });
        // Every pick of the user, after the change it made if any: the item
        // already chosen picked again is a click too.
        connect(combo_, &QComboBox::activated, this, [this](int index) {
            // When the pick changed the item, comboChanged already raised click; without a change,
            // the same index means a re-pick.
            if (!std::exchange(changed_, false) && index == last_)
                emit click();
        });
    } else {
        edit_ = new QLineEdit(this);
        list_ = new ListBox(this);
        // One control for the keyboard: the field.
        list_->setFocusPolicy(Qt::NoFocus);
        // The filter turns the field's arrow and page keys into moves in the list.
        edit_->installEventFilter(this);
        connect(list_, &ListBox::click, this, &ComboList::listChosen);
        connect(list_, &ListBox::dblClick, this, &ComboList::dblClick);
        // textEdited comes only from typing, so this is the user's change.
        connect(edit_, &QLineEdit::textEdited, this, [this](const QString &t) {
            followText(t);
            emit change(true);
        });
    }
    // Focus given to the control goes where the user types or chooses.
    setFocusProxy(edit_ ? static_cast<QWidget *>(edit_) : combo_);
    layOut();
}

void ComboList::setSorted(bool on) {
    sorted_ = on;
    if (list_)
        list_->setSorted(on);
}

// The list shows the item of the field's text, or none, without a click.
void ComboList::followText(const QString &text) {
    int match = -1;
    // Case-insensitive, first match wins; -1 when no item matches, which clears the list's choice.
    for (int i = 0; i < list_->count() && match < 0; ++i)
        if (list_->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            match = i;
    list_->selectQuietly(match);
}

void ComboList::listChosen() {
    {
        // The field's signals stay silent while it takes the chosen text, so no change is raised.
        const QSignalBlocker b(edit_);
        edit_->setText(list_->text());
    }
    // A choice made through setListIndex neither selects the text nor moves the focus.
    if (!byProgram_ && list_->listIndex() >= 0) {
        edit_->selectAll();
        if (!edit_->hasFocus() && isEnabled() && isVisible())
            edit_->setFocus(Qt::MouseFocusReason);
    }
    emit click();
}

bool ComboList::eventFilter(QObject *watched, QEvent *event) {
    if (watched != edit_ || event->type() != QEvent::KeyPress || list_->count() == 0)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int rows = list_->count();
    // A page is one line less than what the viewport shows: a 200-pixel viewport with 20-pixel
    // rows gives 9. Both qMax calls keep a zero row height or a tiny viewport from giving 0.
    const int page = qMax(1, list_->viewport()->height() / qMax(1, list_->sizeHintForRow(0)) - 1);
    const int from = list_->listIndex();
    int to = from;
    switch (key->key()) {
    // With nothing chosen, any of the four keys chooses the first item.
    case Qt::Key_Down: to = from < 0 ? 0 : from + 1; break;
    case Qt::Key_Up: to = from < 0 ? 0 : from - 1; break;
    case Qt::Key_PageDown: to = from < 0 ? 0 : from + page; break;
    case Qt::Key_PageUp: to = from < 0 ? 0 : from - page; break;
    default: return QWidget::eventFilter(watched, event);
    }
    // With 5 rows, from 3 and a page of 9, PageDown gives 12, clamped to 4.
    to = qBound(0, to, rows - 1);
    list_->showLine(to);
    if (to != from)
        list_->setListIndex(to); // a user's choice, as a click on the line
    else
        edit_->selectAll();
    // The key is consumed, so the field's cursor does not move.
    return true;
}

void ComboList::comboChanged(int index) {
    if (quiet_ || index == last_)
        return;
    last_ = index;
    emit click();
}

int ComboList::addItem(const QString &text) {
    if (list_)
        return list_->addItem(text);
    const int at = sorted_ ? sortedPosition(combo_->count(),
                                            [this](int i) { return combo_->itemText(i); }, text)
                           : combo_->count();
    // quiet_ stops comboChanged from raising a click while the combo box shifts its current index.
    quiet_ = true;
    const int chosen = combo_->currentIndex();
    combo_->insertItem(at, text);
    // Keeps the same item chosen: with item 2 chosen, an insertion at 1 makes it 3, and one at 3
    // leaves it at 2. With none chosen, -1 undoes the combo box choosing the first item it
    // receives.
    combo_->setCurrentIndex(chosen < 0 ? -1 : (chosen >= at ? chosen + 1 : chosen));
    last_ = combo_->currentIndex();
    quiet_ = false;
    return at;
}

void ComboList::addItems(const QStringList &texts) {
    if (list_) {
        list_->addItems(texts);
        return;
    }
    for (const QString &t : texts)
        addItem(t);
}

void ComboList::removeItemAt(int index) {
    if (list_) {
        list_->removeItemAt(index);
        return;
    }
    // Out-of-range indexes are ignored.
    if (index < 0 || index >= combo_->count())
        return;
    quiet_ = true;
    const int chosen = combo_->currentIndex();
    combo_->removeItem(index);
    // Removing the chosen item leaves none chosen. With item 4 chosen, removing item 1 makes it 3.
    combo_->setCurrentIndex(chosen == index ? -1 : (chosen > index ? chosen - 1 : chosen));
    last_ = combo_->currentIndex();
    quiet_ = false;
}

void ComboList::clearItems() {
    if (list_) {
        list_->clearItems();
        return;
    }
    quiet_ = true;
    combo_->clear();
    last_ = -1;
    quiet_ = false;
}

int ComboList::count() const { return list_ ? list_->count() : combo_->count(); }

QString ComboList::itemText(int index) const {
    return list_ ? list_->itemText(index) : combo_->itemText(index);
}

int ComboList::listIndex() const { return list_ ? list_->listIndex() : combo_->currentIndex(); }

void ComboList::setListIndex(int index) {
    if (list_) {
        // Saved and restored rather than reset, so a nested call keeps the outer state.
        const bool was = byProgram_;
        byProgram_ = true;
        list_->setListIndex(index);
        byProgram_ = was;
        return;
    }
    // -1, meaning no choice, is accepted, as is any existing index.
    if (index < -1 || index >= combo_->count())
        return;
    quiet_ = true;
    combo_->setCurrentIndex(index);
    quiet_ = false;
    // Raises click only when the index differs from last_, so choosing again the item already
    // chosen raises nothing.
    comboChanged(combo_->currentIndex());
}

QString ComboList::text() const {
    if (edit_)
        return edit_->text();
    // With no current item the text is empty, whatever the combo box would show.
    return combo_->currentIndex() < 0 ? QString() : combo_->currentText();
}

void ComboList::setText(const QString &text) {
    // Has no effect in DropDownList and for unchanged text, so no change is raised then.
    if (!edit_ || edit_->text() == text)
        return;
    {
        const QSignalBlocker b(edit_);
        edit_->setText(text);
    }
    followText(text);
    emit change(false);
}

void ComboList::setColours(const QColor &fore, const QColor &back) {
    // Only one style's widgets exist; the null pointers are skipped.
    for (QWidget *w : {static_cast<QWidget *>(combo_), static_cast<QWidget *>(edit_),
                       static_cast<QWidget *>(list_)}) {
        if (!w)
            continue;
        QPalette p = w->palette();
        for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window})
            p.setColor(role, back);
        for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            p.setColor(role, fore);
        w->setPalette(p);
    }
}

void ComboList::resizeEvent(QResizeEvent *) { layOut(); }

void ComboList::changeEvent(QEvent *e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        layOut();
}

void ComboList::layOut() {
    if (combo_) {
        combo_->setGeometry(rect());
        return;
    }
    // The field takes its own height, or less in a short control; the list fills the rest, never
    // below zero.
    const int h = qMin(height(), edit_->sizeHint().height());
    edit_->setGeometry(0, 0, width(), h);
    list_->setGeometry(0, h, width(), qMax(0, height() - h));
}

} // namespace platform
