#pragma once
// Handlers of the month agenda and the booking on the main window. The
// month, year and grid events are connected here; their behaviour lands with
// the agenda.
#include <QObject>

namespace labo {

class FrmLabo;

class AgendaController : public QObject {
    Q_OBJECT
public:
    explicit AgendaController(FrmLabo &w);

    // To be written with the agenda; they do nothing yet.
    void CboMois_Click();
    void CboAn_Click();
    void FG_Click();

private:
    FrmLabo &w_;
};

} // namespace labo
