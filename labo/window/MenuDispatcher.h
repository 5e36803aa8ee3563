#pragma once
// One entry for every click on the menu bar: the clicked item's key picks the
// command. Commands are registered by whoever owns them, under keys the
// menu table checks; a click on a title, a submenu head or a separator does
// nothing, and a command nobody registered is loud
// (platform::HandlerRegistry).
#include "labo/window/MenuTable.h"
#include "platform/services/HandlerRegistry.h"
#include "platform/widgets/MenuBar.h"

#include <QMetaObject>
#include <QString>
#include <functional>

namespace labo {

class MenuDispatcher {
public:
    using Handler = std::function<void()>;

    MenuDispatcher();
    ~MenuDispatcher();
    MenuDispatcher(const MenuDispatcher &) = delete;
    MenuDispatcher &operator=(const MenuDispatcher &) = delete;

    // Registers the command of a key; a later registration replaces it.
    void on(MenuKey key, Handler handler);
    // The same for an item of the table, which must be a command.
    void on(const MenuEntry &item, Handler handler);
    bool handles(const QString &key) const { return registry_.registered(key); }
    QStringList registeredKeys() const { return registry_.registeredNames(); }
    void clear() { registry_.clear(); }

    // Runs the command of `key`; false when none ran.
    bool dispatch(const QString &key) const;
    // The click on the item at `pos`, as the bar reports it.
    bool dispatch(const platform::MenuBar &bar, int pos) const { return dispatch(bar.key(pos)); }

    // Routes the bar's clicks here until this dispatcher is destroyed.
    void attach(platform::MenuBar &bar);

private:
    platform::HandlerRegistry registry_;
    QMetaObject::Connection connection_;
};

} // namespace labo
