#pragma once
// The workstation role chooser, shown once per installation at start-up.
#include "labo/core/ModuleState.h"
#include "common/Paths.h"
#include "platform/services/Prompts.h"

#include <QDialog>

class QLabel;
class QRadioButton;
class QAbstractButton;

namespace labo {

class FrmSecMed : public QDialog {
    Q_OBJECT
public:
    // What the dialog ended with, read by the start-up.
    enum Outcome { Confirmed = 1, Refused = 2, WriteFailed = 3 };

    FrmSecMed(ModuleState &state, const common::Paths &paths, platform::Prompts &prompts,
              QWidget *parent = nullptr);

    void Command1_Click(); // "Confirmer"
    void Command2_Click(); // "Annuler"

    QLabel *Label1;
    QRadioButton *OptS;
    QRadioButton *OptM;
    QAbstractButton *Command1;
    QAbstractButton *Command2;

protected:
    void reject() override {} // only its own buttons close it, not Esc

private:
    void clearChoice();
    ModuleState &state_;
    const common::Paths &paths_;
    platform::Prompts &prompts_;
};

} // namespace labo
