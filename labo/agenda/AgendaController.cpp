/*
 * Keeps the month agenda grid of the main window in step with the doctor, month and year
 * selections. Affiche_Agenda computes agenda_, copies its seven weekday maxima into the window's
 * module state, draws it and reports read failures. draw renders agenda_ only once the window's
 * pages exist, and the pages-built callback draws again. A month or year click refreshes the
 * agenda and then rebuilds the booking date mask. A click on a day lists that day's appointments
 * and, while the booking panel is open, writes the day into the date box.
 */
#include "labo/agenda/AgendaController.h"

#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "common/Dates.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MaskedBox.h"
#include "labo/core/agenda/MaxVmJour.h"
#include "platform/widgets/PictureButton.h"
#include "labo/core/appointments/Appointments.h"

#include <QScopeGuard>

namespace labo {

using platform::MsgKind;

AgendaController::AgendaController(FrmLabo &w) : QObject(&w), w_(w) {
    w.procedures.Affiche_Agenda.on([this] { Affiche_Agenda(); });
    connect(w.CboMois(), &platform::ComboList::click, this, [this] { CboMois_Click(); });
    connect(w.CboAn(), &platform::ComboList::click, this, [this] { CboAn_Click(); });
    // The grid exists only from here on. This draw shows an agenda computed while draw was still
    // returning early.
    w.whenPagesBuilt(this, [this] {
        connect(w_.FG(), &QTableWidget::cellClicked, this, [this] { FG_Click(); });
        draw(); // the month computed before, if any
    });
    w.menuCommands.on(u"keyMax", [this] { Max_VM_Jour(); });
}

agenda::Selection AgendaController::selection() const {
    return {w_.LstM->text(), w_.CboMois()->text(), w_.CboMois()->listIndex(), w_.CboAn()->text()};
}

void AgendaController::Affiche_Agenda() {
    agenda_ = agenda::computeAgenda(selection(), w_.base, *w_.settings, w_.paths.databaseDir);
    ModuleState &m = w_.state;
    const common::WeekdayMaxima &max = agenda_.maxima;
    // Index 0 goes to MaxLundi, and so on through index 6 to MaxDimanche.
    m.MaxLundi = max[0];
    m.MaxMardi = max[1];
    m.MaxMercredi = max[2];
    m.MaxJeudi = max[3];
    m.MaxVendredi = max[4];
    m.MaxSamedi = max[5];
    m.MaxDimanche = max[6];
    draw();
    if (agenda_.failure)
        w_.services.prompts->message(
            failureMessage(QStringLiteral("Les rendez-vous du mois n'ont pas pu être lus."), *agenda_.failure),
            MsgKind::Critical);
    const QString absences = agenda_.absencesUnread
                                 ? QStringLiteral("Les jours d'absence de %1 n'ont pas pu être lus : ils ne sont pas "
                                                  "marqués sur l'agenda.\n%2")
                                       .arg(w_.LstM->text(), *agenda_.absencesUnread)
                                 : QString();
    // The text holds the doctor and the reason, so repeated refreshes with the same failure say it
    // only once. A clean read stores an empty text, so the next failure is said again. Example:
    // two failing refreshes for one doctor give one message, and a failure after a good read gives
    // another.
    if (!absences.isEmpty() && absences != absencesSaid_)
        w_.services.prompts->message(absences, MsgKind::Exclamation);
    absencesSaid_ = absences;
}

void AgendaController::draw() {
    // A start does not make the grid: the month is drawn when it is made.
    if (!w_.pagesBuilt())
        return;
    platform::Grid &g = *w_.FG();
    // The month appears at once; painting comes back whatever happens.
    g.setUpdatesEnabled(false);
    const auto painting = qScopeGuard([&g] { g.setUpdatesEnabled(true); });
    // Items are removed but rows and columns stay. Rows past the month's last day therefore stay
    // empty, which FG_Click takes as no day.
    g.clearContents();

    const ModuleState &m = w_.state;
    const QColor full(m.ZoneGriseeR, m.ZoneGriseeV, m.ZoneGriseeB);
    const QColor absence(1, 1, 1), white(255, 255, 255), black(0, 0, 0);
    QFont bold = g.font();
    bold.setBold(true);
    // A month with more days than the grid has rows is cut at the grid's last row.
    const int lines = std::min(int(agenda_.days.size()), g.rowCount());
    for (int r = 0; r < lines; ++r) {
        const agenda::AgendaDay &j = agenda_.days[size_t(r)];
        // The columns are the day name (prefixed with Abs - on an absent day), the day, the short
        // month, the year and the appointment count.
        const QString texts[5] = {
            j.absent ? QStringLiteral("Abs - ") + j.dayName : j.dayName, j.day, j.monthShort,
            j.year, QString::number(j.appointments) + QStringLiteral("    labo(s)")};
        for (int c = 0; c < 5; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (c == 0 || c == 1 || c == 4)
                item->setFont(bold);
            // Absence wins over a full day. A full day colours all five cells with the ZoneGrisee
            // colour but turns only the count white, and an ordinary day sets only the count's
            // colour.
            if (j.absent) {
                item->setBackground(absence);
                item->setForeground(white);
            } else if (j.full) {
                item->setBackground(full);
                if (c == 4)
                    item->setForeground(white);
            } else if (c == 4) {
                item->setForeground(black);
            }
            g.setItem(r, c, item);
        }
    }
}

void AgendaController::applyDateMask() {
    // Set when the agenda's page is made, if it is not yet.
    static const char maskOnPage = 0;
    // The lambda reads MoisMasque and AnMasque when it runs, so the mask uses their values at that
    // moment. The address of maskOnPage is the key passed with the lambda.
    w_.whenPagesBuilt(this, &maskOnPage,
                      [this] { w_.MEB()->setMask(appointments::dateMask(w_.MoisMasque, w_.AnMasque)); });
}

void AgendaController::endListClick() {
    if (!w_.pagesBuilt())
        return; // nothing of the page to give the focus to
    if (!w_.PctRV()->isHidden()) {
        w_.MEB()->setFocus();
        w_.MEB()->setCursorPosition(0);
    }
    w_.CmdRV()->setFocus();
}

void AgendaController::CboMois_Click() {
    Affiche_Agenda();
    // The mask follows the month's list index and is set after the agenda for the new month is
    // drawn.
    w_.MoisMasque = appointments::monthMask(w_.CboMois()->listIndex());
    applyDateMask();
    endListClick();
}

void AgendaController::CboAn_Click() {
    Affiche_Agenda();
    // The yearly count is shown again only while the booking panel is open.
    if (w_.pagesBuilt() && !w_.PctRV()->isHidden())
        w_.CompteRV_annuel();
    w_.AnMasque = appointments::yearMask(w_.CboAn()->text());
    applyDateMask();
    endListClick();
}

void AgendaController::FG_Click() {
    platform::Grid &g = *w_.FG();
    const int r = g.currentRow();
    if (r < 0)
        return;
    // Column 1 holds the day number, so the selection moves there whatever column was clicked.
    g.setCurrentCell(r, 1);
    const QTableWidgetItem *cell = g.item(r, 1);
    const QString day = cell ? cell->text() : QString();
    if (day.isEmpty())
        return; // a row past the month's end holds no day

    platform::Prompts &prompts = *w_.services.prompts;
    const QString month = common::Numero_Mois(w_.CboMois()->text());
    const QString year = w_.CboAn()->text();
    Read<QString> list; // before the database opens: no appointment
    if (w_.base.isOpen())
        list = appointments::dayList(w_.base, w_.LstM->text() + u' ', day, month, year);
    if (!list.ok()) {
        prompts.message(failureMessage(QStringLiteral("Les rendez-vous du jour n'ont pas pu être lus."), *list.failure),
                        MsgKind::Critical);
        return;
    }

    const bool reservation = !w_.PctRV()->isHidden();
    // A day with appointments always shows them. An empty day is announced only while the panel is
    // closed, so picking a free day for a booking stays silent.
    if (!list.value.isEmpty())
        prompts.message(list.value, MsgKind::Information);
    else if (!reservation)
        prompts.message(QStringLiteral("Pas de visiteur médical attendu le ") + day + u'/' + month +
                            u'/' + year,
                        MsgKind::Information);

    applyDateMask();
    if (reservation) {
        // The bound check covers grid rows beyond agenda_.days. A full day only gets a warning,
        // and its day is still written into the date box.
        const bool full = r < int(agenda_.days.size()) && agenda_.days[size_t(r)].full &&
                          !agenda_.days[size_t(r)].absent;
        if (full)
            prompts.message(
                QStringLiteral("Le nombre maximum de visiteurs est atteint pour cette journée !"),
                MsgKind::Information);
        QString text = w_.MEB()->text();
        // The day replaces the first two characters: with 01/03/2024 in the box and day 15, the
        // box becomes 15/03/2024.
        w_.MEB()->setText(text.replace(0, 2, day));
    }
    w_.CmdE()->setFocus();
}

void AgendaController::Max_VM_Jour() {
    std::optional<QString> doctor;
    // No doctor is passed when none is selected in LstM.
    if (w_.LstM->listIndex() >= 0)
        doctor = w_.LstM->text();
    const ModuleState &m = w_.state;
    const common::WeekdayMaxima current{m.MaxLundi,    m.MaxMardi,  m.MaxMercredi, m.MaxJeudi,
                                        m.MaxVendredi, m.MaxSamedi, m.MaxDimanche};
    // The callback goes through the window's Affiche_Agenda procedure, which the constructor
    // routed to this controller.
    agenda::Max_VM_Jour(*w_.services.prompts, *w_.settings, doctor, current,
                        [this] { w_.Affiche_Agenda(); });
}

} // namespace labo
