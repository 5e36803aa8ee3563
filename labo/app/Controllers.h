#pragma once
// The composition root of the main program: every handler of the main
// window, built once the window is, in the order their registrations need.
// Program builds the window, then these, then runs the start-up.
#include <QPointer>

namespace labo {

class FrmLabo;
class MenuController;
class MainWindowController;
class TabPagesController;
class ToolbarController;
class DoctorsController;
class LaboratoriesController;
class CardController;
class AgendaController;
class AppointmentsController;
class HandoverController;
class AbsencesController;
class MonthAppointmentsController;
class PresentedProductsController;
class ProductsController;
class MedicationsController;
class StudiesController;
class ColoursController;
class BudgetsController;
class SearchController;
class ExitController;
class OptionsController;
class MaintenanceController;

class Controllers {
public:
    explicit Controllers(FrmLabo &w);
    // Best before the window goes, so that the handlers leave while it is
    // whole; those the window took with it are gone already.
    ~Controllers();
    Controllers(const Controllers &) = delete;
    Controllers &operator=(const Controllers &) = delete;

    MenuController &menu() { return *menu_; }
    MainWindowController &mainWindow() { return *mainWindow_; }
    TabPagesController &tabPages() { return *tabPages_; }
    ToolbarController &toolbar() { return *toolbar_; }
    DoctorsController &doctors() { return *doctors_; }
    LaboratoriesController &laboratories() { return *laboratories_; }
    CardController &card() { return *card_; }
    AgendaController &agenda() { return *agenda_; }
    AppointmentsController &appointments() { return *appointments_; }
    HandoverController &handover() { return *handover_; }
    AbsencesController &absences() { return *absences_; }
    PresentedProductsController &presentedProducts() { return *presentedProducts_; }
    ProductsController &products() { return *products_; }
    MedicationsController &medications() { return *medications_; }
    StudiesController &studies() { return *studies_; }
    ColoursController &colours() { return *colours_; }
    BudgetsController &budgets() { return *budgets_; }
    SearchController &search() { return *search_; }
    ExitController &exit() { return *exit_; }
    OptionsController &options() { return *options_; }
    MaintenanceController &maintenance() { return *maintenance_; }

private:
    // Each is the window's child as well: a window gone took them with it.
    MenuController *menu_;
    MainWindowController *mainWindow_;
    TabPagesController *tabPages_;
    LaboratoriesController *laboratories_;
    CardController *card_; // left to the window: its data controls write the card's fields as they close
    AgendaController *agenda_;
    AppointmentsController *appointments_;
    DoctorsController *doctors_;
    ToolbarController *toolbar_;
    HandoverController *handover_;
    AbsencesController *absences_;
    MonthAppointmentsController *monthAppointments_;
    PresentedProductsController *presentedProducts_;
    ProductsController *products_; // left to the window, as card_
    MedicationsController *medications_;
    StudiesController *studies_;
    ColoursController *colours_;
    BudgetsController *budgets_;
    SearchController *search_;
    ExitController *exit_;
    OptionsController *options_;
    MaintenanceController *maintenance_;
    QPointer<QObject> window_;
};

} // namespace labo
