#pragma once
// Handlers of the month agenda on the main window: the agenda refresh
// `Affiche_Agenda` (registered as the window's procedure), the month and year
// lists, the click on a day, and the weekday maxima command (keyMax).
#include "labo/core/agenda/MonthAgenda.h"

#include <QObject>

namespace labo {

class FrmLabo;

class AgendaController : public QObject {
    Q_OBJECT
public:
    explicit AgendaController(FrmLabo &w);

    // Redraws the grid from the window's selections and loads the doctor's
    // weekday maxima into the module state.
    void Affiche_Agenda();
    void CboMois_Click();
    void CboAn_Click();
    void FG_Click();
    void Max_VM_Jour();

    // What the last refresh drew.
    const agenda::Agenda &agenda() const { return agenda_; }

private:
    void draw();
    void applyDateMask();
    void endListClick();
    agenda::Selection selection() const;

    FrmLabo &w_;
    agenda::Agenda agenda_;
    // The unread absence file last said, with its doctor: said again only
    // once it has read or another doctor's has failed.
    QString absencesSaid_;
};

} // namespace labo
