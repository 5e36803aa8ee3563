#pragma once
// A menu bar whose items are added one by one with a key, a parent key, a
// style and a caption, and are later addressed by their position (1-based,
// in the order of creation, separators included) or by their key.
#include "platform/services/MenuStyle.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QString>
#include <utility>
#include <vector>

namespace platform {

class MenuBar : public QObject {
    Q_OBJECT
public:
    // Makes the QMenuBar, child of `parent`; hand widget() to the window
    // (QMainWindow::setMenuBar), which then owns it.
    explicit MenuBar(QWidget *parent = nullptr);
    ~MenuBar() override;

    QMenuBar *widget() const { return bar_; }

    // Adds the next item and returns its position. An empty parent key makes
    // a title of the bar; an item named as parent opens a submenu. Throws
    // std::logic_error for an unknown parent key, a separator as parent or a
    // key already used.
    int add(const QString &parentKey, const QString &key, MenuStyle style,
            const QString &caption, const QIcon &icon = {});

    int count() const { return int(items_.size()); }
    // 0 when no item has this key (compared exactly, letter case included).
    int position(const QString &key) const;

    // By position; a position outside 1..count() reads as an empty, disabled,
    // unchecked, hidden item and ignores changes.
    QString key(int pos) const;
    MenuStyle style(int pos) const;
    QString caption(int pos) const;
    bool hasIcon(int pos) const;
    bool isEnabled(int pos) const;
    bool isChecked(int pos) const;
    bool isVisible(int pos) const; // the item's own flag, whatever its menu shows
    void setCaption(int pos, const QString &caption); // "&" marks the access letter
    void setEnabled(int pos, bool on);
    void setChecked(int pos, bool on); // check items only
    void setVisible(int pos, bool on);

    QAction *action(int pos) const;
    QMenu *submenu(int pos) const; // titles and submenu heads; null otherwise

    // What a user's click does: a check item toggles its mark, then
    // itemClicked. Disabled or hidden items, titles and submenu heads do
    // nothing, as they cannot be clicked.
    void click(int pos);

    // A caption part that holds data (a doctor's name): "&" shown as itself.
    static QString literal(const QString &text);

signals:
    void itemClicked(int position, const QString &key);

private:
    struct Item {
        QString key;
        MenuStyle style;
        QPointer<QAction> action;
        QPointer<QMenu> menu;
        bool enabled = true; // Qt disables a hidden action; the item keeps its own state
    };
    const Item *item(int pos) const;
    Item *item(int pos) { return const_cast<Item *>(std::as_const(*this).item(pos)); }
    QMenu *menuOf(Item &parent);

    QPointer<QMenuBar> bar_;
    std::vector<Item> items_;
};

} // namespace platform
