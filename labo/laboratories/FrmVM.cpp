/*
 * A tool window that finds a laboratory from its representative's name. It is deleted when closed,
 * stays on top and opens without taking the focus. Form_Load refreshes Data1, then fills the
 * sorted name list from the base. A click reads the name's laboratory afresh and shows it, arming
 * CmdGO with a caption. CmdGO reads the laboratory again, passes its line in the main window's
 * LstL to choose_, and closes the window in every case.
 */
#include "labo/laboratories/FrmVM.h"

#include "labo/core/laboratories/RepresentativeSearch.h"
#include "labo/core/DbFailure.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DialogKeys.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/ProgramWindow.h"
#include "platform/widgets/VbLook.h"

#include <QScreen>

namespace labo {

using platform::MsgKind;
using platform::twips;

FrmVM::FrmVM(FrmLabo &w, std::function<void(int)> choose)
    : QWidget(&w, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      w_(w), choose_(std::move(choose)) {
    setObjectName(QStringLiteral("FrmVM"));
    setWindowTitle(QStringLiteral("  Nom des visiteurs médicaux"));
    // close() destroys the window, so no pointer to it stays usable after CmdGO_Click.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating); // the main window keeps the focus
    setFixedSize(twips(0, 0, 3735, 3165).size());
    setFont(platform::vbFont(QStringLiteral("MS Sans Serif"), 8.25));
    platform::setBackColour(this, QColor(0, 64, 0)); // under the light grey of the laboratory found

    LstVM = new platform::ListBox(this);
    LstVM->setObjectName(QStringLiteral("LstVM"));
    // The list sorts itself, so names show in alphabetical order whatever order they are read in.
    LstVM->setSorted(true);
    LstVM->setUniformItemSizes(true);
    LstVM->setGeometry(twips(0, 0, 3735, 2400));
    connect(LstVM, &platform::ListBox::click, this, &FrmVM::LstVM_Click);

    CmdGO = new platform::PictureButton(this);
    CmdGO->setObjectName(QStringLiteral("CmdGO"));
    CmdGO->setGeometry(twips(480, 2520, 2775, 300));
    connect(CmdGO, &QAbstractButton::clicked, this, &FrmVM::CmdGO_Click);
    new platform::DialogKeys(this, {CmdGO});

    LblLab = new platform::Label(this);
    LblLab->setObjectName(QStringLiteral("LblLab"));
    LblLab->setGeometry(twips(0, 2820, 3735, 300));
    LblLab->setAlignment(Qt::AlignCenter);
    LblLab->setFont(platform::vbFont(QStringLiteral("Times New Roman"), 12, true));
    platform::setForeColour(LblLab, QColor(224, 224, 224));

    // Centred in the available area of the main window's screen. Without a screen, the default
    // position is kept.
    if (QScreen *s = w.screen())
        move(s->availableGeometry().center() - rect().center());
}

bool FrmVM::Form_Load() {
    // The card's edits are written before the names are read.
    w_.Data1.refresh();
    // The result carries the names and a count, which the title shows.
    const auto found = laboratories::representatives(w_.base);
    if (!found) {
        w_.services.prompts->message(failureMessage(QStringLiteral("Les noms des visiteurs médicaux n'ont pas pu être lus."),
                                                    DbFailure::of(w_.base)),
                                     MsgKind::Critical);
        // On failure the message is shown and the list stays empty.
        return false;
    }
    for (const QString &name : found->names)
        LstVM->addItem(name);
    setWindowTitle(QStringLiteral(" %1 visiteurs médicaux enregistrés").arg(found->laboratories));
    return true;
}

// Reads the laboratory for the selected name from the base each time. A read failure is reported
// here, so callers only need to return.
std::optional<QString> FrmVM::laboratory() {
    const auto picked = laboratories::laboratoryOfRepresentative(w_.base, LstVM->text());
    if (!picked)
        w_.services.prompts->message(failureMessage(QStringLiteral("Le laboratoire de ce visiteur médical n'a pas pu être lu."),
                                                    DbFailure::of(w_.base)),
                                     MsgKind::Critical);
    return picked;
}

void FrmVM::LstVM_Click() {
    const auto picked = laboratory();
    if (!picked)
        return;
    LblLab->setText(*picked);
    // An empty result means no laboratory matches the name now. CmdGO's caption is emptied, which
    // CmdGO_Click takes as nothing to open.
    if (picked->isEmpty()) {
        // Changed since the list was read, from another workstation.
        CmdGO->setText({});
        w_.services.prompts->message(QStringLiteral("Ce visiteur médical n'est plus enregistré."),
                                     MsgKind::Information);
        return;
    }
    // The caption leads into the laboratory name that LblLab shows just below the button.
    CmdGO->setText(QStringLiteral("Quitter et ouvrir la page de "));
    CmdGO->setEnabled(true);
}

void FrmVM::CmdGO_Click() {
    // With an empty caption the window simply closes. Otherwise the laboratory is read again at
    // the press, so a change since the click is seen.
    if (!CmdGO->text().isEmpty()) {
        const auto picked = laboratory();
        if (picked && !picked->isEmpty()) {
            // Linear search for the first line of LstL whose text equals the laboratory. line
            // stays -1 when there is none.
            int line = -1;
            for (int i = 0; i < w_.LstL->count() && line < 0; ++i)
                if (w_.LstL->itemText(i) == *picked)
                    line = i;
            if (line >= 0)
                choose_(line);
            else
                w_.services.prompts->message(*picked + QStringLiteral(" n'est pas dans la liste des laboratoires."),
                                             MsgKind::Information);
        }
    }
    // Reached on every path, including a failed read or a laboratory missing from the list.
    close();
}

} // namespace labo
