/*
 * Routes menu clicks, by item key, to handlers kept in a registry labelled "menu command". A key
 * runs only when the kMenu table marks it as a command; any other key returns false. attach and
 * the destructor drop the old connection, so clicks come from one bar only and stop once the
 * dispatcher is destroyed.
 */
#include "labo/window/MenuDispatcher.h"

#include <stdexcept>

namespace labo {

MenuDispatcher::MenuDispatcher() : registry_(QStringLiteral("menu command")) {}

MenuDispatcher::~MenuDispatcher() { QObject::disconnect(connection_); }

void MenuDispatcher::on(MenuKey key, Handler handler) { registry_.on(key.toString(), std::move(handler)); }

void MenuDispatcher::on(const MenuEntry &item, Handler handler) {
    if (!isCommand(item))
        throw std::logic_error("not a command of the menu table: " + item.key.toString().toStdString());
    registry_.on(item.key.toString(), std::move(handler));
}

bool MenuDispatcher::dispatch(const QString &key) const {
    for (const MenuEntry &e : kMenu)
        if (e.key == key && isCommand(e))
            return registry_.run(key);
    return false; // a title, a submenu head, a separator
}

void MenuDispatcher::attach(platform::MenuBar &bar) {
    QObject::disconnect(connection_);
    connection_ = QObject::connect(&bar, &platform::MenuBar::itemClicked, &bar,
                                   [this](int, const QString &key) { dispatch(key); });
}

} // namespace labo
