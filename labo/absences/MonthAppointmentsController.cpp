/*
 * Shows the selected doctor's appointments for the month and year chosen in the main window, and
 * prints them on request. The keyRVmois menu command runs Affiche_RV_Mois. It stores the doctor,
 * month and year in members, asks for confirmation, hides the window's three tab pages while it
 * runs, reads the lines and shows them in a modal FrmRVMois. The dialog's print button calls
 * CmdPrint_Click while the dialog is open, which builds the recap from the stored members and the
 * dialog's lines and sends it to the printing service.
 */
#include "labo/absences/MonthAppointmentsController.h"

#include "labo/absences/FrmRVMois.h"
#include "labo/core/absences/MonthAppointments.h"
#include "labo/core/absences/Recap.h"
#include "labo/core/DbFailure.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/ComboList.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/TabStrip.h"

#include <QScopeGuard>

namespace labo {

using platform::MsgKind;

MonthAppointmentsController::MonthAppointmentsController(FrmLabo &w) : QObject(&w), w_(w) {
    w.menuCommands.on(u"keyRVmois", [this] { Affiche_RV_Mois(); });
}

void MonthAppointmentsController::Affiche_RV_Mois() {
    platform::Prompts &prompts = *w_.services.prompts;
    // Kept in members because CmdPrint_Click reads them for the document name and the recap.
    doctor_ = w_.LstM->text();
    month_ = w_.CboMois()->text();
    year_ = w_.CboAn()->text();
    if (!prompts.question(QStringLiteral("Voir la liste des rendez-vous pour ") + month_ + u' ' + year_ +
                          QStringLiteral(" ?")))
        return;

    // The tab pages give way to the list, and come back however it closes.
    std::array<bool, 3> shown{};
    // Each page's visibility is recorded before it is hidden, so the guard restores exactly what
    // was shown.
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i] = !w_.frame[i]->isHidden();
        w_.frame[i]->hide();
    }
    // The guard runs when this method returns, after a failed read as well as after the dialog
    // closes.
    const auto back = qScopeGuard([&] {
        for (size_t i = 0; i < shown.size(); ++i)
            w_.frame[i]->setVisible(shown[i]);
    });

    const Read<QStringList> lines = absences::monthLines(w_.base, doctor_, month_, year_);
    if (!lines.ok()) {
        prompts.message(
            failureMessage(QStringLiteral("Les rendez-vous du mois n'ont pas pu être lus."), *lines.failure),
            MsgKind::Critical);
        return;
    }
    FrmRVMois f(w_.Ts, &w_);
    for (const QString &l : lines.value)
        f.LstRVMois->addItem(l);
    f.LblRVMois->setText(absences::monthHeading(month_, year_, f.LstRVMois->count()));
    f.LstRVMois->setCurrentRow(-1);
    // f lives on this stack frame, and the lambda's reference is used only while exec runs.
    // Because f is the connection's context, the connection ends when f does.
    connect(f.CmdPrint, &QAbstractButton::clicked, &f, [this, &f] { CmdPrint_Click(f); });
    f.exec();
}

void MonthAppointmentsController::CmdPrint_Click(FrmRVMois &f) {
    const platform::Services &sv = w_.services;
    absences::MonthRecap recap{doctor_, month_, year_, f.lines(), {}};
    platform::PrintRequest request;
    request.documentName = QStringLiteral("Rendez-vous de ") + doctor_ + QStringLiteral(" - ") + month_ +
                           u' ' + year_;
    request.parent = &f;
    // Without a printing service the outcome is default-constructed, and only a Failed result
    // leads to a message.
    const platform::PrintOutcome r =
        sv.printing ? sv.printing->print(request,
                                         [&](QPagedPaintDevice &d) {
                                             // When it is printed, not when the user began to choose where.
                                             recap.printedOn = absences::printedOn(
                                                 sv.dateStyle->shortDate(sv.clock->today()),
                                                 sv.dateStyle->shortTime(sv.clock->timeOfDay()));
                                             return absences::printRecap(d, recap);
                                         })
                    : platform::PrintOutcome{};
    // An empty reason gets a generic sentence; any other reason is shown with a full stop added.
    if (r.result == platform::PrintResult::Failed)
        sv.prompts->message(QStringLiteral("La liste n'a pas pu être imprimée : ") +
                                (r.why.isEmpty() ? QStringLiteral("l'imprimante ou le fichier choisi ne l'a pas "
                                                                  "acceptée.")
                                                 : r.why + u'.'),
                            MsgKind::Exclamation);
}

} // namespace labo
