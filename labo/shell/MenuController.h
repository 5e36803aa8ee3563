#pragma once
// The commands the main window's menu runs itself: quit, repair, help, about,
// back to the welcome panel, the hints of the "Supprimer..." items and the
// re-initialisation. The other commands are registered by the controllers
// that own them.
#include "labo/window/FrmAP.h"
#include "labo/window/MenuDispatcher.h"

#include <QObject>
#include <QPointer>

namespace common {
struct Paths;
}
namespace platform {
class Prompts;
}

namespace labo {

class FrmLabo;

class MenuController : public QObject {
    Q_OBJECT
public:
    // Registers the commands on the window's menu.
    explicit MenuController(FrmLabo &w);
    ~MenuController() override;

    void quit();  // keyExit
    void repair();  // keyReparer
    void Aide();     // keyAide
    void about();  // keyAP
    void home();  // KeyAccueil

    FrmAP *aboutBox() const { return aboutBox_; } // the about box while it is open

private:
    FrmLabo &w_;
    QPointer<FrmAP> aboutBox_;
};

// "Tout réinitialiser ?": on yes, removes "Vs.ini" of the program folder so
// that the next start asks the workstation role again.
void reinitialise(platform::Prompts &prompts, const common::Paths &paths);

// The commands that need no window: the three hints of the "Supprimer..."
// items and the re-initialisation.
void registerMenuCommands(MenuDispatcher &dispatcher, platform::Prompts &prompts,
                          const common::Paths &paths);

} // namespace labo
