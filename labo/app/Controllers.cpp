/*
 * Creates every main-window handler as the window's child and deletes them in a set order when it
 * goes. Construction order matters because handlers take others by reference. Laboratories,
 * doctors, toolbar and presented products take tabPages_; products takes presentedProducts_;
 * medications takes products_; search takes laboratories_. Each is therefore made after what it
 * uses. The destructor first clears what the handlers registered on the window, then deletes the
 * handlers, leaving card_ and products_ for the window to destroy.
 */
#include "labo/app/Controllers.h"

#include "labo/absences/AbsencesController.h"
#include "labo/absences/MonthAppointmentsController.h"
#include "labo/agenda/AgendaController.h"
#include "labo/agenda/AppointmentsController.h"
#include "labo/colours/ColoursController.h"
#include "labo/doctors/DoctorsController.h"
#include "labo/handover/HandoverController.h"
#include "labo/laboratories/BudgetsController.h"
#include "labo/laboratories/CardController.h"
#include "labo/laboratories/LaboratoriesController.h"
#include "labo/laboratories/SearchController.h"
#include "labo/products/MedicationsController.h"
#include "labo/products/PresentedProductsController.h"
#include "labo/products/ProductsController.h"
#include "labo/options/ExitController.h"
#include "labo/options/MaintenanceController.h"
#include "labo/options/OptionsController.h"
#include "labo/shell/MainWindowController.h"
#include "labo/shell/MenuController.h"
#include "labo/shell/TabPagesController.h"
#include "labo/shell/ToolbarController.h"
#include "labo/studies/StudiesController.h"
#include "labo/window/FrmLabo.h"

namespace labo {

Controllers::Controllers(FrmLabo &w)
    : menu_(new MenuController(w)),
      mainWindow_(new MainWindowController(w)),
      tabPages_(new TabPagesController(w)),
      laboratories_(new LaboratoriesController(w, *tabPages_)),
      card_(new CardController(w)),
      agenda_(new AgendaController(w)),
      appointments_(new AppointmentsController(w)),
      doctors_(new DoctorsController(w, *tabPages_)),
      toolbar_(new ToolbarController(w, *tabPages_)),
      handover_(new HandoverController(w)), absences_(new AbsencesController(w)),
      monthAppointments_(new MonthAppointmentsController(w)),
      presentedProducts_(new PresentedProductsController(w, *tabPages_)),
      products_(new ProductsController(w, *presentedProducts_)),
      medications_(new MedicationsController(w, *products_)), studies_(new StudiesController(w)),
      colours_(new ColoursController(w)), budgets_(new BudgetsController(w)),
      search_(new SearchController(w, *laboratories_)), exit_(new ExitController(w)),
      options_(new OptionsController(w)), maintenance_(new MaintenanceController(w)), window_(&w) {}

Controllers::~Controllers() {
    // window_ is a QPointer, so it is null once the window is destroyed; the window then deleted
    // its children, these handlers, and deleting them here again would free them twice.
    if (!window_)
        return;
    // What they registered would outlive them.
    auto *w = static_cast<FrmLabo *>(window_.data());
    // Cleared before any delete, so no registered procedure, menu command or unload hook that
    // calls into a handler can run while or after the handlers go.
    w->procedures.clear();
    w->menuCommands.clear();
    w->Form_QueryUnload = nullptr;
    // Deleting a child also removes it from the window's children, as QObject's destructor does,
    // so the window will not delete these again.
    for (QObject *c : std::initializer_list<QObject *>{maintenance_, options_, exit_})
        delete c;
    for (QObject *c : std::initializer_list<QObject *>{search_, budgets_, colours_, studies_, monthAppointments_,
                                                       absences_})
        delete c;
    // products_ is left to the window, as card_ is: Data4 writes the comment
    // box as it closes.
    delete medications_;
    delete presentedProducts_;
    // Users of a reference go before what they refer to: search was deleted before laboratories_,
    // and toolbar, doctors, laboratories and presentedProducts before tabPages_.
    for (QObject *c : std::initializer_list<QObject *>{handover_, toolbar_, doctors_, appointments_, agenda_,
                                                       laboratories_, tabPages_, mainWindow_, menu_})
        delete c;
}

} // namespace labo
