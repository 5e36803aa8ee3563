#include "labo/window/MenuDispatcher.h"

#include "labo/window/MenuTable.h"
#include "common/Paths.h"
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QFile>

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

void Reinitialiser(platform::Prompts &prompts, const common::Paths &paths) {
    using platform::MsgKind;
    if (!prompts.question(QStringLiteral("Tout réinitialiser ?")))
        return;
    const QString vs = paths.programFile(common::files::Vs);
    if (QFile::exists(vs) && !QFile::remove(vs)) {
        // Saying it is done would be untrue: the next start would keep the settings.
        prompts.message(QStringLiteral("Le fichier 'Vs.ini' n'a pas pu être supprimé : "
                                       "la réinitialisation n'a pas été faite."),
                        MsgKind::Exclamation);
        return;
    }
    QCoreApplication::processEvents(); // let the window repaint under the question
    prompts.message(
        QStringLiteral("Cette réinitialisation ne sera disponible qu'au prochain lancement du programme."),
        MsgKind::Information);
}

void registerMenuCommands(MenuDispatcher &dispatcher, platform::Prompts &prompts,
                          const common::Paths &paths) {
    for (const MenuEntry &e : kMenu)
        if (!e.hint.isEmpty())
            dispatcher.on(e.key.toString(), [&prompts, hint = e.hint.toString()] {
                prompts.message(hint, platform::MsgKind::Information);
            });
    dispatcher.on(QStringLiteral("keyReinitialiser"), [&prompts, paths] { Reinitialiser(prompts, paths); });
}

} // namespace labo
