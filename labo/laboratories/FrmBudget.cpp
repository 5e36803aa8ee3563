/*
 * A modal, read-only list of each laboratory's available budget. The constructor lays out the
 * controls in twips, with a waiting label under a list that stays hidden. showEvent defers
 * Form_Activate through a zero timer so the window can paint first. Form_Activate reads the
 * budgets once per dialog, guarded by filled_, and the Close button accepts.
 */
#include "labo/laboratories/FrmBudget.h"

#include "labo/core/laboratories/Budgets.h"
#include "labo/core/DbFailure.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DialogKeys.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/ProgramWindow.h"
#include "platform/widgets/VbLook.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>

namespace labo {

using platform::twips;

FrmBudget::FrmBudget(FrmLabo &w)
    : QDialog(&w, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint),
      w_(w) {
    setObjectName(QStringLiteral("FrmBudget"));
    setWindowTitle(QStringLiteral("Budgets disponibles pour réunions, FMC, etc..."));
    setModal(true);
    // The fixed size is the size of a twips rectangle, converted to pixels by twips.
    setFixedSize(twips(0, 0, 6975, 3645).size());
    setFont(platform::vbFont(QStringLiteral("MS Sans Serif"), 8.25));
    platform::setBackColour(this, QColor(238, 233, 213));

    Label1 = new platform::Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Patientez .....chargement des budgets"));
    // The label lies inside the area the list will cover, so it shows only while the list is
    // hidden.
    Label1->setGeometry(twips(0, 1440, 6885, 435));
    Label1->setAlignment(Qt::AlignCenter);

    LstV = new QTreeWidget(this);
    LstV->setObjectName(QStringLiteral("LstV"));
    LstV->setGeometry(twips(0, 0, 6975, 3250));
    LstV->setRootIsDecorated(false);
    LstV->setItemsExpandable(false);
    LstV->setUniformRowHeights(true);
    LstV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstV->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstV->setHeaderLabels({QStringLiteral("Laboratoire"), QStringLiteral("Budget disponible")});
    LstV->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    // The first column is 4000 twips wide. The second takes what is left of the list's width.
    LstV->setColumnWidth(0, platform::Twips().px(4000)); // the budgets take the rest
    LstV->hide(); // until it is filled: the waiting label shows

    Command1 = new platform::PictureButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setText(QStringLiteral("Fermer"));
    Command1->setGeometry(twips(360, 3280, 6255, 315));
    connect(Command1, &QAbstractButton::clicked, this, &FrmBudget::Command1_Click);
    new platform::DialogKeys(this, {Command1});
}

void FrmBudget::showEvent(QShowEvent *e) {
    QDialog::showEvent(e);
    // filled_ keeps a second showing of the same dialog from scheduling another fill.
    if (!filled_)
        QTimer::singleShot(0, this, &FrmBudget::Form_Activate); // once the window shows
}

void FrmBudget::Form_Activate() {
    if (filled_)
        return;
    // The flag is set before any work, so a failed read is not retried while this dialog lives.
    filled_ = true;
    // Lets the newly shown window and its waiting label paint before the read, which may take
    // time.
    QCoreApplication::processEvents();
    // The card's edits are written before the budgets are read.
    w_.Data1.refresh();
    const auto budgets = laboratories::budgets(w_.base);
    // On failure the message is shown and the list stays hidden, so the waiting label remains.
    if (!budgets) {
        w_.services.prompts->message(failureMessage(QStringLiteral("Les budgets n'ont pas pu être lus."), DbFailure::of(w_.base)),
                                     platform::MsgKind::Critical);
        return;
    }
    for (const laboratories::Budget &b : *budgets) {
        auto *line = new QTreeWidgetItem(LstV, {b.laboratory, b.budget});
        line->setTextAlignment(1, Qt::AlignCenter);
    }
    // The last budget is selected and scrolled into view. With no budgets, the empty list is shown
    // with nothing selected.
    if (LstV->topLevelItemCount() > 0) {
        QTreeWidgetItem *last = LstV->topLevelItem(LstV->topLevelItemCount() - 1);
        LstV->setCurrentItem(last);
        LstV->scrollToItem(last);
    }
    LstV->show();
}

// Closing the dialog ends exec() in the caller.
void FrmBudget::Command1_Click() { accept(); }

} // namespace labo
