/*
 * Wraps a QMenuBar in a flat, 1-based list of items. add appends each item and connects its
 * action's triggered signal to itemClicked, with the position fixed when the item is created, so
 * positions never shift. A submenu is made by menuOf only when a first child names an item as its
 * parent. Lookups go through item(), which rejects positions out of range and items whose action
 * Qt has already deleted, since the QPointer then reads null. The enabled state is kept in Item as
 * well as in the action, so hiding and showing an item restores it.
 */
#include "platform/widgets/MenuBar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <stdexcept>

namespace platform {

MenuBar::MenuBar(QWidget *parent) : bar_(new QMenuBar(parent)) {}

MenuBar::~MenuBar() {
    // The bar is deleted here only when nothing owns it; once handed to a window, the window
    // deletes it, and the QPointer may already read null.
    if (bar_ && !bar_->parent())
        delete bar_;
}

QMenu *MenuBar::menuOf(Item &parent) {
    if (!parent.menu) {
        // The item becomes a submenu head the first time a child names it.
        auto *owner = qobject_cast<QWidget *>(parent.action->parent());
        auto *menu = new QMenu(parent.action->text(), owner ? owner : bar_.data());
        parent.action->setMenu(menu);
        parent.menu = menu;
    }
    return parent.menu;
}

int MenuBar::add(const QString &parentKey, const QString &key, MenuStyle style,
                 const QString &caption, const QIcon &icon) {
    if (!bar_)
        throw std::logic_error("menu bar already destroyed");
    // An empty key skips this check, so any number of items may have no key; position() returns 0
    // for each of them.
    if (!key.isEmpty() && position(key) != 0)
        throw std::logic_error("menu key used twice: " + key.toStdString());

    Item it{key, style, nullptr, nullptr, true};
    if (parentKey.isEmpty()) {
        it.menu = bar_->addMenu(caption);
        it.action = it.menu->menuAction();
    } else {
        const int p = position(parentKey);
        // Positions are 1-based, so a parent at position 3 is items_[2].
        if (p == 0 || items_[p - 1].style == MenuStyle::Separator)
            throw std::logic_error("unknown menu parent: " + parentKey.toStdString());
        QMenu *menu = menuOf(items_[p - 1]);
        if (style == MenuStyle::Separator) {
            it.action = menu->addSeparator();
        } else {
            it.action = menu->addAction(caption);
            if (style == MenuStyle::Picture) // a null icon leaves the item without (asking reads a file read late)
                it.action->setIcon(icon);
            it.action->setCheckable(style == MenuStyle::Check);
        }
    }
    items_.push_back(it);
    const int pos = count();
    QObject::connect(it.action, &QAction::triggered, this,
                     [this, pos] { emit itemClicked(pos, items_[pos - 1].key); });
    return pos;
}

int MenuBar::position(const QString &key) const {
    if (key.isEmpty())
        return 0;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].key == key)
            return int(i) + 1;
    return 0;
}

const MenuBar::Item *MenuBar::item(int pos) const {
    if (pos < 1 || pos > count() || !items_[pos - 1].action)
        return nullptr;
    return &items_[pos - 1];
}

QString MenuBar::key(int pos) const { return pos >= 1 && pos <= count() ? items_[pos - 1].key : QString(); }

MenuStyle MenuBar::style(int pos) const {
    return pos >= 1 && pos <= count() ? items_[pos - 1].style : MenuStyle::Plain;
}

QAction *MenuBar::action(int pos) const {
    const Item *it = item(pos);
    return it ? it->action.data() : nullptr;
}

QMenu *MenuBar::submenu(int pos) const {
    const Item *it = item(pos);
    return it ? it->menu.data() : nullptr;
}

QString MenuBar::caption(int pos) const {
    QAction *a = action(pos);
    return a ? a->text() : QString();
}

bool MenuBar::hasIcon(int pos) const {
    QAction *a = action(pos);
    return a && !a->icon().isNull();
}

bool MenuBar::isEnabled(int pos) const {
    const Item *it = item(pos);
    return it && it->enabled;
}

bool MenuBar::isChecked(int pos) const {
    QAction *a = action(pos);
    return a && a->isChecked();
}

bool MenuBar::isVisible(int pos) const {
    QAction *a = action(pos);
    return a && a->isVisible();
}

void MenuBar::setCaption(int pos, const QString &caption) {
    if (const Item *it = item(pos)) {
        it->action->setText(caption);
        if (it->menu)
            it->menu->setTitle(caption);
    }
}

void MenuBar::setEnabled(int pos, bool on) {
    if (Item *it = item(pos)) {
        it->enabled = on;
        // A hidden action is left alone here; setVisible applies the stored state when the item is
        // shown again.
        if (it->action->isVisible())
            it->action->setEnabled(on);
    }
}

void MenuBar::setChecked(int pos, bool on) {
    if (QAction *a = action(pos))
        a->setChecked(on); // no effect on an item that is not a check item
}

void MenuBar::setVisible(int pos, bool on) {
    if (const Item *it = item(pos)) {
        it->action->setVisible(on);
        if (on)
            it->action->setEnabled(it->enabled);
    }
}

void MenuBar::click(int pos) {
    const Item *it = item(pos);
    if (!it || it->menu || it->style == MenuStyle::Separator || !it->enabled ||
        !it->action->isVisible())
        return;
    it->action->trigger(); // toggles a check item before triggered()
}

QString MenuBar::literal(const QString &text) {
    QString out = text;
    // Each "&" is doubled so that Qt shows it instead of taking it as an access letter: "A&B"
    // becomes "A&&B".
    return out.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace platform
