#pragma once
// The composition root of the main program: every handler of the main
// window, built once the window is, in the order their registrations need.
// The program and the tests build the window, then these, then run the
// start-up.
#include <QPointer>

namespace labo {

class FrmLabo;
class MenuController;
class FrameController;
class OngletsController;
class BarreOutilsController;
class MedecinsController;
class LaboratoiresController;
class FicheController;
class AgendaController;
class RendezvousController;
class RemiseController;

class Controllers {
public:
    explicit Controllers(FrmLabo &w);
    // Best before the window goes, so that the handlers leave while it is
    // whole; those the window took with it are gone already.
    ~Controllers();
    Controllers(const Controllers &) = delete;
    Controllers &operator=(const Controllers &) = delete;

    MenuController &menu() { return *menu_; }
    FrameController &mainWindow() { return *mainWindow_; }
    OngletsController &tabPages() { return *tabPages_; }
    BarreOutilsController &toolbar() { return *toolbar_; }
    MedecinsController &doctors() { return *doctors_; }
    LaboratoiresController &laboratories() { return *laboratories_; }
    FicheController &card() { return *card_; }
    AgendaController &agenda() { return *agenda_; }
    RendezvousController &appointments() { return *appointments_; }
    RemiseController &handover() { return *handover_; }

private:
    // Each is the window's child as well: a window gone took them with it.
    MenuController *menu_;
    FrameController *mainWindow_;
    OngletsController *tabPages_;
    LaboratoiresController *laboratories_;
    FicheController *card_; // left to the window: its data controls write the card's fields as they close
    AgendaController *agenda_;
    RendezvousController *appointments_;
    MedecinsController *doctors_;
    BarreOutilsController *toolbar_;
    RemiseController *handover_;
    QPointer<QObject> window_;
};

} // namespace labo
