/*
 * Asks, in a modal frameless dialog, whether the workstation is a secretary's or a doctor's.
 * Confirmer accepts only a choice that has been made and asks the user to confirm it. It then
 * stores Poste as 0 for secretary or 1 for doctor, writes the settings file, and ends with
 * Confirmed or WriteFailed. Annuler warns and ends with Refused. Declining the confirmation clears
 * both buttons and leaves the dialog open.
 */
#include "labo/startup/FrmSecMed.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/VbLook.h"
#include <QRadioButton>
#include <QScreen>

namespace labo {

namespace {
// The dialog is laid out in twips, as designed; it is not scaled.
QRect tw(int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); }
} // namespace

FrmSecMed::FrmSecMed(ModuleState &state, const common::Paths &paths, platform::Prompts &prompts,
                     QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), state_(state), paths_(paths),
      prompts_(prompts) {
    setObjectName(QStringLiteral("FrmSecMed"));
    setWindowTitle(QStringLiteral("       Choix du poste"));
    setModal(true);
    // 4680 and 2160 twips at 15 per pixel give a fixed size of 312 by 144 pixels.
    setFixedSize(4680 / 15, 2160 / 15);
    // The object-name selector keeps the background and border on the dialog itself rather than on
    // its child widgets.
    setStyleSheet(QStringLiteral("QDialog#FrmSecMed { background: rgb(238,233,213); border: 1px solid gray; }"));

    Label1 = new QLabel(QStringLiteral("Veuillez indiquer l'utilisateur du programme"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // tw divides each twips value by 15 with integer division, so 120,240,4335,300 becomes
    // 8,16,289,20.
    Label1->setGeometry(tw(120, 240, 4335, 300));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFrameShape(QFrame::Box);
    // Without autoFillBackground, the palette's Window colour set below would not be painted
    // behind the label.
    Label1->setAutoFillBackground(true);
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 128));
    Label1->setPalette(pal);

    const QFont bold = platform::vbFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    OptS = new QRadioButton(QStringLiteral("Secrétaire"), this);
    OptS->setObjectName(QStringLiteral("OptS"));
    OptS->setGeometry(tw(1440, 720, 1455, 255));
    OptS->setFont(bold);
    OptM = new QRadioButton(QStringLiteral("Médecin"), this);
    OptM->setObjectName(QStringLiteral("OptM"));
    OptM->setGeometry(tw(1440, 1080, 1335, 255));
    OptM->setFont(bold);

    Command1 = new platform::PictureButton(this);
    Command1->setText(QStringLiteral("Confirmer"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(tw(720, 1560, 1335, 375));
    Command2 = new platform::PictureButton(this);
    Command2->setText(QStringLiteral("Annuler"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(tw(2640, 1560, 1335, 375));
    setTabOrder(Command1, Command2);
    Command1->setFocus();
    connect(Command1, &QAbstractButton::clicked, this, &FrmSecMed::Command1_Click);
    connect(Command2, &QAbstractButton::clicked, this, &FrmSecMed::Command2_Click);

    // The dialog is centred on the primary screen when there is one; otherwise it keeps its
    // default position.
    if (QScreen *s = QApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    clearChoice(); // no role is proposed
}

// Leaves neither role checked. It is used at construction and after a declined confirmation.
void FrmSecMed::clearChoice() {
    // Radio buttons cannot be unchecked while exclusive.
    OptS->setAutoExclusive(false);
    OptM->setAutoExclusive(false);
    OptS->setChecked(false);
    OptM->setChecked(false);
    // Exclusivity is restored so the user can still pick only one role.
    OptS->setAutoExclusive(true);
    OptM->setAutoExclusive(true);
}

void FrmSecMed::Command1_Click() {
    if (!OptS->isChecked() && !OptM->isChecked()) {
        prompts_.message(QStringLiteral("Vous n'avez pas fait le choix de l'utilisateur !"),
                         platform::MsgKind::Critical);
        return;
    }
    const bool secretary = OptS->isChecked();
    const QString q = secretary ? QStringLiteral("Utilisateur : secrétaire")
                                : QStringLiteral("Utilisateur : médecin");
    // Declining clears the choice and keeps the dialog open for another pick.
    if (!prompts_.question(q, {}, false, platform::MsgKind::Plain)) {
        clearChoice();
        return;
    }
    state_.Poste = secretary ? 0 : 1;
    // A failed write still closes the dialog, as WriteFailed, which the start-up turns into an
    // error.
    const bool written = common::writeVsIni(paths_.programFile(common::files::Vs), state_);
    done(written ? Confirmed : WriteFailed);
}

void FrmSecMed::Command2_Click() {
    prompts_.message(QStringLiteral("Ce choix est indispensable pour le lancement du programme !"),
                     platform::MsgKind::Critical);
    // When the dialog ends as Refused, the start-up does not go on.
    done(Refused);
}

} // namespace labo
