#pragma once
// One entry for every click on the menu bar: the clicked item's key picks the
// command. Commands are registered by whoever owns them; a key nobody
// registered (titles, submenu heads, separators, commands not built yet)
// does nothing.
#include "platform/MenuBar.h"

#include <QHash>
#include <QMetaObject>
#include <QString>
#include <functional>

namespace labo {

class MenuDispatcher {
public:
    using Handler = std::function<void()>;

    MenuDispatcher() = default;
    ~MenuDispatcher();
    MenuDispatcher(const MenuDispatcher &) = delete;
    MenuDispatcher &operator=(const MenuDispatcher &) = delete;

    // Registers the command of a key; a later registration replaces it.
    void on(const QString &key, Handler handler);
    bool handles(const QString &key) const { return handlers_.contains(key); }

    // Runs the command of `key`; false when none is registered.
    bool dispatch(const QString &key) const;
    // The click on the item at `pos`, as the bar reports it.
    bool dispatch(const platform::MenuBar &bar, int pos) const { return dispatch(bar.key(pos)); }

    // Routes the bar's clicks here until this dispatcher is destroyed.
    void attach(platform::MenuBar &bar);

private:
    QHash<QString, Handler> handlers_;
    QMetaObject::Connection connection_;
};

} // namespace labo
