#pragma once
// The start-up of the main program: everything the main window does before it
// first shows, in order, and what it does each time it becomes active.
#include "platform/InstanceLock.h"
#include "labo/window/Scaling.h"

#include <QString>
#include <functional>
#include <optional>

namespace labo {

class FrmLabo;

class Demarrage {
public:
    enum class Issue {
        Lance,   // the window may show
        Termine, // the program ends, without the window's closing procedure
        Remis,   // handed over to the update program: close without question or backup
    };

    // `lock` is the program folder's single-instance lock, kept for the life
    // of the program. `screen`: the screen to scale to (tests inject one).
    Demarrage(FrmLabo &w, platform::InstanceLock &lock,
              std::optional<scaling::Screen> screen = std::nullopt);

    Issue Form_Load();
    void Form_Activate();

    // Shows the studies window as the start-up alert, modal; set once the
    // studies window exists.
    std::function<void()> montreEtudes;

private:
    Issue etapesRemise();
    Issue sequence();
    bool cheminBase();
    void medicaments();
    bool medecins();
    bool options();
    bool reglages();
    void couleurs();
    void laboratoires();
    void poste();
    void medecinAlerte();
    void testEtudes();

    FrmLabo &w_;
    platform::InstanceLock &lock_;
    std::optional<scaling::Screen> screen_;
    bool medecinIni_ = false;
    std::optional<QString> docAlerte_;
};

} // namespace labo
