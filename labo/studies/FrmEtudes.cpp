/*
 * Builds the studies dialog in code at twip positions and hands the list, the comment label and
 * the comment box to a StudiesView it creates over the StudyTable `Data`. The constructor ends
 * with Form_Load, which reads `ModeEtudes` once into `mode_`, sets the caption and the alert
 * label, and fills the list through Charge_LstV. Adding and deleting go through `Data`, reload the
 * list and report the study's laboratory and doctor by signal. Closing runs through done, and the
 * destructor also calls Form_QueryUnload, whose flag lets the table be closed only once.
 */
#include "labo/studies/FrmEtudes.h"

#include "common/db/Collation.h"
#include "labo/core/DbFailure.h"
#include "labo/core/studies/StudyRules.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DialogKeys.h"
#include "platform/widgets/ListView.h"
#include "platform/bound/StudiesView.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/ProgramWindow.h"
#include "platform/widgets/VbLook.h"

#include <QPainter>
#include <QPlainTextEdit>

namespace labo {

namespace {

using platform::MsgKind;
using platform::twips;

// The table's last failure; for a damaged file, the way to the repair.
QString why(const common::StudyTable &t) { return DbFailure{t.lastError(), t.lastFailure()}.explained(); }

// The window's picture: a clipboard with a study's sheet.
QPixmap picture() {
    // Drawn at 40 by 40 pixels on a transparent ground; Image1 stretches it to its twip box, so
    // these coordinates belong to this pixmap only.
    QPixmap p(40, 40);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(90, 60, 30), 1.2));
    g.setBrush(QColor(170, 120, 60));
    g.drawRoundedRect(QRectF(6.5, 4.5, 27, 33), 2.5, 2.5);
    g.setBrush(Qt::white);
    g.drawRect(QRectF(9.5, 9.5, 21, 25));
    g.setBrush(QColor(160, 160, 170));
    g.drawRoundedRect(QRectF(14.5, 2.5, 11, 5), 1.5, 1.5);
    g.setPen(QPen(QColor(120, 120, 140), 1.4));
    // Four ruled lines across the sheet, at y 15, 19, 23 and 27.
    for (int y = 15; y <= 27; y += 4)
        g.drawLine(QPointF(12.5, y), QPointF(27.5, y));
    // The red tick goes down from (18, 30) to (21, 33), then up to (28, 24).
    g.setPen(QPen(QColor(220, 0, 0), 2.2));
    g.drawLine(QPointF(18, 30), QPointF(21, 33));
    g.drawLine(QPointF(21, 33), QPointF(28, 24));
    return p;
}

// Shared by the three command buttons: each is a child of the dialog with its designed name, its
// place in twips and the dialog's background colour.
platform::PictureButton *button(QWidget *parent, const char *name, const QString &caption, QRect place) {
    auto *b = new platform::PictureButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setGeometry(place);
    b->setBackColour(QColor(238, 233, 213));
    b->setFont(platform::vbFont(QStringLiteral("Arial"), 8.25)); // the captions fit the designed width
    return b;
}

} // namespace

FrmEtudes::FrmEtudes(ModuleState &state, const common::db::Database &base, const platform::Services &services,
                     const QString &laboratory, const QString &doctor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      state_(state), services_(services), laboratory_(laboratory), doctor_(doctor) {
    setObjectName(QStringLiteral("FrmEtudes"));
    setWindowTitle(QStringLiteral("     Etudes en cours ..."));
    setModal(true);
    // Only the size of the converted rectangle is used, so the dialog is fixed at 6990 by 4140
    // twips.
    setFixedSize(twips(0, 0, 6990, 4140).size());
    setFont(platform::vbFont(QStringLiteral("MS Sans Serif"), 8.25)); // its own, not the main window's
    platform::setBackColour(this, QColor(238, 233, 213));

    // The view makes the list, the comment label and the comment box inside this dialog and works
    // on `Data`; the members below copy its pointers, so the handlers and the view share the same
    // widgets.
    view_ = new platform::StudiesView(this, Data, *services_.prompts, true);
    LstV = view_->LstV;
    LblCom = view_->LblCom;
    TxtEtude = view_->TxtEtude;

    LblAlerte = new platform::Label(this);
    LblAlerte->setObjectName(QStringLiteral("LblAlerte"));
    LblAlerte->setText(QStringLiteral(" ETUDES ARRIVANT à TERME ..."));
    LblAlerte->setGeometry(twips(3840, 2445, 3015, 195));
    LblAlerte->setAlignment(Qt::AlignCenter);
    LblAlerte->setFont(platform::vbFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    platform::setBackColour(LblAlerte, QColor(255, 0, 0));
    platform::setForeColour(LblAlerte, QColor(255, 255, 0));
    // Only Form_Load shows it again, and only when the mode it reads is the alert.
    LblAlerte->hide();

    Image1 = new platform::Image(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twips(4320, 3000, 600, 585));
    Image1->setPixmap(picture());
    Image1->setScaledContents(true);

    CmdNouvelle = button(this, "CmdNouvelle", QStringLiteral("&Nouvelle étude"), twips(5280, 2760, 1455, 315));
    CmdSupprime = button(this, "CmdSupprime", QStringLiteral("&Supprimer étude"), twips(5280, 3195, 1455, 315));
    CmdQuitte = button(this, "CmdQuitte", QStringLiteral("&Quitter"), twips(5280, 3645, 1455, 315));
    connect(CmdNouvelle, &QAbstractButton::clicked, this, &FrmEtudes::CmdNouvelle_Click);
    connect(CmdSupprime, &QAbstractButton::clicked, this, &FrmEtudes::CmdSupprime_Click);
    connect(CmdQuitte, &QAbstractButton::clicked, this, &FrmEtudes::CmdQuitte_Click);
    new platform::DialogKeys(this, {CmdQuitte});
    view_->focusOnRefusal = CmdQuitte;

    // `Data` must have its connection before Form_Load, because Charge_LstV reads through it at
    // once.
    Data.setDatabase(base);
    Form_Load();
}

FrmEtudes::~FrmEtudes() { Form_QueryUnload(); }

// `ModeEtudes` is read only here: showStudies sets it to Doctor right after construction, and the
// window keeps the mode it loaded with.
void FrmEtudes::Form_Load() {
    mode_ = state_.ModeEtudes;
    setWindowTitle(studies::caption(mode_, laboratory_, doctor_));
    LblAlerte->setVisible(mode_ == studies::Alert);
    Charge_LstV();
}

// Reads the lines for the mode and the selection as of today, then shows them; a failed read shows
// its message and an empty list. Buttons are only disabled here, never enabled.
void FrmEtudes::Charge_LstV() {
    // A study is added for the pair selected in the main window.
    if (laboratory_.isEmpty() || doctor_.isEmpty())
        CmdNouvelle->setEnabled(false);
    const auto lines = Data.list(studies::selection(mode_, laboratory_, doctor_, state_.MedecinAlerte),
                                 services_.clock->today());
    view_->tellUnwrittenComment();
    if (!lines)
        services_.prompts->message(QStringLiteral("Les études n'ont pas pu être lues.\n") + why(Data),
                                   MsgKind::Critical);
    view_->show(lines.value_or(std::vector<common::StudyLine>{}));
    // With an empty list there is nothing to delete; only a successful add enables the button
    // again.
    if (view_->lines().empty())
        CmdSupprime->setEnabled(false);
}

void FrmEtudes::LstV_Click() { view_->LstV_Click(); }

void FrmEtudes::TxtEtude_MouseDown() { view_->TxtEtude_MouseDown(); }

void FrmEtudes::CmdNouvelle_Click() {
    const studies::NewStudyAnswer a = studies::askNewStudy(*services_.prompts, laboratory_, doctor_);
    // An unreadable answer moves the focus to Quitter and then returns with the other refusals,
    // since it is not Ready.
    if (a.outcome == studies::NewStudyAnswer::Unreadable)
        CmdQuitte->setFocus();
    if (a.outcome != studies::NewStudyAnswer::Ready)
        return;
    const bool added = Data.add(a.study).has_value();
    view_->tellUnwrittenComment();
    // A failed add leaves the list as it was last read.
    if (!added) {
        services_.prompts->message(QStringLiteral("L'étude n'a pas pu être enregistrée.\n") + why(Data),
                                   MsgKind::Critical);
        return;
    }
    Charge_LstV();
    // The add may follow an empty list, which disabled this button in Charge_LstV.
    CmdSupprime->setEnabled(true);
    emit studyAdded(a.study.laboratory, a.study.doctor);
}

void FrmEtudes::CmdSupprime_Click() {
    platform::Prompts &prompts = *services_.prompts;
    if (!view_->picked()) {
        prompts.message(QStringLiteral("Aucune étude n'est sélectionnée !"), MsgKind::Information);
        return;
    }
    // Copied before the reloads below, which replace the view's lines.
    const common::StudyLine study = *view_->picked();
    if (!prompts.question(QStringLiteral("Supprimer ") + study.studyName + QStringLiteral(" ?"), {}, true))
        return;
    const bool removed = Data.remove(study.index);
    view_->tellUnwrittenComment();
    if (!removed) {
        prompts.message(QStringLiteral("L'étude n'a pas pu être supprimée.\n") + why(Data),
                        MsgKind::Critical);
        // The list is reloaded after a failure too, so it shows what the table holds.
        Charge_LstV();
        return;
    }
    Charge_LstV();
    emit studyRemoved(study.laboratory, study.doctor);
    // The signal goes out first. The message follows only when no remaining line shares the
    // deleted study's laboratory under sameText: deleting one of a laboratory's two studies shows
    // no message.
    for (const common::StudyLine &l : view_->lines())
        if (common::db::sameText(l.laboratory, study.laboratory))
            return;
    prompts.message(QStringLiteral("Etude supprimée !"), MsgKind::Information);
}

void FrmEtudes::CmdQuitte_Click() { accept(); }

void FrmEtudes::done(int result) {
    // Runs first, so the table is closed before QDialog::done ends the modal loop.
    Form_QueryUnload();
    state_.ModeEtudes = studies::Doctor; // the alert is not shown again
    QDialog::done(result);
}

void FrmEtudes::Form_QueryUnload() {
    // Called by done and by the destructor; the flag makes the second call do nothing.
    if (unloaded_)
        return;
    unloaded_ = true;
    if (!Data.close())
        view_->tellUnwrittenComment();
}

} // namespace labo
