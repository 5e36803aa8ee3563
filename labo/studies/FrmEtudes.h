#pragma once
// The studies window: the studies of one use (`ModeEtudes` when it is
// loaded: the start-up alert, the selected laboratory's with the selected
// doctor, all of the selected doctor's), a new study, the deletion of one
// and each study's comment. It works on the main program's connection; what
// its changes mean for the study flag is told by its signals. Every way of
// closing it sets `ModeEtudes` to 2.
#include "common/StudyTable.h"
#include "labo/core/ModuleState.h"
#include "platform/services/Services.h"

#include <QDialog>

class QPlainTextEdit;

namespace platform {
class Image;
class Label;
class ListView;
class PictureButton;
class StudiesView;
} // namespace platform

namespace labo {

class FrmEtudes : public QDialog {
    Q_OBJECT
public:
    // `laboratory` and `doctor`: the laboratory and the doctor selected in the
    // main window, each empty when none is. Loads the window (Form_Load).
    FrmEtudes(ModuleState &state, const common::db::Database &base, const platform::Services &services,
              const QString &laboratory, const QString &doctor, QWidget *parent = nullptr);
    ~FrmEtudes() override;

    uint8_t mode() const { return mode_; }

    void Charge_LstV();
    void LstV_Click();
    void TxtEtude_MouseDown();
    void CmdNouvelle_Click();
    void CmdSupprime_Click();
    void CmdQuitte_Click();

    platform::ListView *LstV;
    platform::Label *LblCom, *LblAlerte;
    QPlainTextEdit *TxtEtude;
    platform::Image *Image1;
    platform::PictureButton *CmdNouvelle, *CmdSupprime, *CmdQuitte;
    common::StudyTable Data;

signals:
    // A study was added for the laboratory and the doctor.
    void studyAdded(const QString &laboratory, const QString &doctor);
    // A study of the laboratory and the doctor was deleted.
    void studyRemoved(const QString &laboratory, const QString &doctor);

protected:
    void done(int result) override; // every way of closing: Esc, the close box, "&Quitter"

private:
    void Form_Load();
    void Form_QueryUnload();

    ModuleState &state_;
    platform::Services services_;
    const QString laboratory_, doctor_;
    uint8_t mode_ = 0;
    platform::StudiesView *view_;
    bool unloaded_ = false;
};

} // namespace labo
