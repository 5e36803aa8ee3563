/*
 * Opens one search window for the menu command keyNom and keeps it in a QPointer, which becomes
 * null once the window is destroyed, so a repeated command only raises the open window; a line
 * picked there goes to chooseAsClicked as if clicked in the laboratories list.
 */
#include "labo/laboratories/SearchController.h"

#include "labo/laboratories/FrmVM.h"
#include "labo/laboratories/LaboratoriesController.h"
#include "labo/window/FrmLabo.h"

namespace labo {

SearchController::SearchController(FrmLabo &w, LaboratoriesController &laboratories)
    : QObject(&w), w_(w), laboratories_(laboratories) {
    w.menuCommands.on(u"keyNom", [this] { showSearch(); });
}

SearchController::~SearchController() {
    delete search_.data(); // it calls back here
}

FrmVM *SearchController::searchWindow() const { return search_; }

void SearchController::showSearch() {
    if (search_) {
        search_->raise();
        return;
    }
    auto *search = new FrmVM(w_, [this](int line) { laboratories_.chooseAsClicked(line); });
    // A window whose Form_Load fails is deleted before search_ is set, so the next command tries
    // to open a new one.
    if (!search->Form_Load()) {
        delete search;
        return;
    }
    search_ = search;
    search->show();
}

} // namespace labo
