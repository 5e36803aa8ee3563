#pragma once
// The commands the main window's menu runs itself: quit, repair, help, about,
// back to the welcome panel, and the dispatch of every click. The other
// commands are registered on dispatcher() by the controllers that own them,
// as they are written.
#include "labo/window/FrmAP.h"
#include "platform/MenuBar.h"
#include "labo/window/MenuDispatcher.h"

#include <QObject>
#include <QPointer>

namespace labo {

class FrmLabo;

class MenuController : public QObject {
    Q_OBJECT
public:
    explicit MenuController(FrmLabo &w);
    ~MenuController() override;

    // Routes the clicks of the window's freshly built bar to the commands
    // built so far.
    void attach(platform::MenuBar &bar);

    platform::MenuBar *bar() const { return bar_; } // null until the menu is built
    MenuDispatcher &dispatcher() { return dispatcher_; }

    void Quitter();  // keyExit
    void Reparer();  // keyReparer
    void Aide();     // keyAide
    void APropos();  // keyAP
    void Accueil();  // KeyAccueil

    FrmAP *aPropos() const { return aPropos_; } // the about box while it is open

private:
    FrmLabo &w_;
    QPointer<platform::MenuBar> bar_;
    MenuDispatcher dispatcher_;
    QPointer<FrmAP> aPropos_;
};

} // namespace labo
