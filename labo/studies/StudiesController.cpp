#include "labo/studies/StudiesController.h"

#include "labo/core/CurrentPassage.h"
#include "labo/core/studies/StudyRules.h"
#include "labo/studies/FrmEtudes.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PictureButton.h"

#include <QCoreApplication>
#include <QPushButton>

namespace labo {

using platform::MsgKind;

StudiesController::StudiesController(FrmLabo &w) : QObject(&w), w_(w) {
    w.procedures.Existe_Etude.on([this] { Existe_Etude(); });
    w.menuCommands.on(u"keyEtudes", [this] { keyEtudes(); });
    // The card's pair is checked just before its row is left, whatever
    // moves the selection: a click, the keyboard, today's list, a search.
    w.Data3.setValidate([this] { Existe_Etude(); });
    w.whenPagesBuilt(this, [this] {
        connect(w_.ChkEtude(), &QCheckBox::clicked, this, [this] { ChkEtude_Click(); });
        connect(w_.CmdEtude(), &QAbstractButton::clicked, this, [this] { CmdEtude_Click(); });
    });
}

StudiesController::~StudiesController() { w_.Data3.setValidate(nullptr); }

void StudiesController::Existe_Etude() {
    const common::db::DataControl &d = w_.Data3;
    if (!d.hasCurrent() || !w_.ChkEtude()->isChecked())
        return;
    // A table that cannot be read keeps the flag.
    if (studies::pairHasStudy(w_.base, d.text("Labo"), d.text("Medecin")) == false)
        w_.ChkEtude()->setChecked(false); // written with the row
}

// Only the user's own click: the flag shown for another row keeps the focus
// where it is (the keyboard in the laboratories list).
void StudiesController::ChkEtude_Click() { w_.CmdFoc->setFocus(); }

void StudiesController::CmdEtude_Click() {
    w_.state.ModeEtudes = studies::Laboratory;
    const platform::BalloonStyle look{QColor(255, 255, 192), QColor(192, 0, 0), QColor(0, 0, 192)};
    const QString laboratory = w_.LstL->text();
    platform::Prompts &prompts = *w_.services.prompts;
    if (!w_.ChkEtude()->isChecked()) {
        prompts.balloon(w_.LstL,
                        QStringLiteral("Aucune expérimentation n'est actuellement en cours avec \n") + laboratory,
                        platform::BalloonMode::Message, look);
        return;
    }
    if (prompts.balloon(w_.ChkEtude(), QStringLiteral("Voulez-vous voir ou ajouter une étude avec \n") + laboratory,
                        platform::BalloonMode::Question, look) == 1)
        showStudies();
}

void StudiesController::keyEtudes() {
    w_.state.ModeEtudes = studies::Doctor;
    if (w_.LstM->listIndex() >= 0)
        showStudies();
    else
        w_.services.prompts->message(QStringLiteral("Etudes concernant quel médecin ?"), MsgKind::Information);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void StudiesController::showAlert() {
    if (w_.state.ModeEtudes == studies::Alert)
        showStudies();
}

void StudiesController::showStudies() {
    const QString laboratory = w_.LstL->listIndex() >= 0 ? w_.LstL->text() : QString();
    const QString doctor = w_.LstM->listIndex() >= 0 ? w_.LstM->text() : QString();
    FrmEtudes f(w_.state, w_.base, w_.services, laboratory, doctor, &w_);
    // Loaded in its use: from here the main window's activations show no
    // alert, however often they come while it is open.
    w_.state.ModeEtudes = studies::Doctor;
    connect(&f, &FrmEtudes::studyAdded, this,
            [this](const QString &laboratory, const QString &doctor) { setFlag(laboratory, doctor, true); });
    // A deletion only ever clears the flag, when the pair's last study went:
    // a flag the doctor cleared by hand stays cleared.
    connect(&f, &FrmEtudes::studyRemoved, this, [this](const QString &laboratory, const QString &doctor) {
        if (studies::pairHasStudy(w_.base, laboratory, doctor) == false)
            setFlag(laboratory, doctor, false);
    });
    f.exec();
}

void StudiesController::setFlag(const QString &laboratory, const QString &doctor, bool on) {
    if (passage::holds(w_.Data3, laboratory, doctor))
        w_.ChkEtude()->setChecked(on); // the card shows it; written with the row
    else
        studies::setStudyFlag(w_.base, laboratory, doctor, on);
}

} // namespace labo
