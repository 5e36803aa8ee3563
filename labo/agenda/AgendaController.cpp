#include "AgendaController.h"

#include "ComboList.h"
#include "FrmLabo.h"
#include "Grid.h"

namespace labo {

AgendaController::AgendaController(FrmLabo &w) : QObject(&w), w_(w) {
    connect(w.CboMois, &platform::ComboList::click, this, [this] { CboMois_Click(); });
    connect(w.CboAn, &platform::ComboList::click, this, [this] { CboAn_Click(); });
    connect(w.FG, &QTableWidget::cellClicked, this, [this] { FG_Click(); });
}

void AgendaController::CboMois_Click() {}
void AgendaController::CboAn_Click() {}
void AgendaController::FG_Click() {}

} // namespace labo
