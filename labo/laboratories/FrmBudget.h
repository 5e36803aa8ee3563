#pragma once
// The budgets the laboratories offer for meetings and training, read-only:
// they are changed on the laboratory card. Read afresh at each opening.
#include <QDialog>

class QTreeWidget;

namespace platform {
class Label;
class PictureButton;
} // namespace platform

namespace labo {

class FrmLabo;

class FrmBudget : public QDialog {
    Q_OBJECT
public:
    explicit FrmBudget(FrmLabo &w);

    // Fills the list, once the window shows: the card's edits written
    // first, then the budgets in table order, the last one selected.
    void Form_Activate();
    void Command1_Click();

    QTreeWidget *LstV;
    platform::Label *Label1;
    platform::PictureButton *Command1;

protected:
    void showEvent(QShowEvent *e) override;

private:
    FrmLabo &w_;
    bool filled_ = false;
};

} // namespace labo
