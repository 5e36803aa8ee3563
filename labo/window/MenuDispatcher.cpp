#include "labo/window/MenuDispatcher.h"

namespace labo {

MenuDispatcher::~MenuDispatcher() { QObject::disconnect(connection_); }

void MenuDispatcher::on(const QString &key, Handler handler) { handlers_.insert(key, std::move(handler)); }

bool MenuDispatcher::dispatch(const QString &key) const {
    const auto it = handlers_.constFind(key);
    if (key.isEmpty() || it == handlers_.constEnd() || !*it)
        return false;
    // A copy: the command may register or replace handlers while it runs.
    const Handler run = *it;
    run();
    return true;
}

void MenuDispatcher::attach(platform::MenuBar &bar) {
    QObject::disconnect(connection_);
    connection_ = QObject::connect(&bar, &platform::MenuBar::itemClicked, &bar,
                                   [this](int, const QString &key) { dispatch(key); });
}

} // namespace labo
