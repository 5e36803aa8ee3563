#pragma once
// The doctor's absence days: recorded from two date boxes (typed, or taken
// from the month calendar), listed oldest first and deleted one by one or
// all at once. Every change goes to the doctor's absence file at once; the
// agenda is redrawn after each.
#include "labo/core/absences/AbsenceFile.h"

#include <QDialog>
#include <functional>

class QCalendarWidget;

namespace platform {
class Frame;
class Label;
class ListBox;
class MaskedBox;
class PictureButton;
class Prompts;
} // namespace platform

namespace labo {

class FrmDate : public QDialog {
    Q_OBJECT
public:
    FrmDate(const QString &doctor, const absences::AbsenceFile &file, const QDate &today,
            platform::Prompts &prompts, std::function<void()> showAgenda, QWidget *parent = nullptr);

    void Charger_Dates_Absences();
    void MV_Click(const QDate &day);
    void CmdOK_Click();
    void CmdSupprime_Click();
    void CmdAjout_Click();
    void LstDateAbs_DblClick();
    void CmdEfface_Click();
    void CmdAnnule_Click(); // CmdQuitte does the same

    bool listShown() const;

    // Entry view.
    QCalendarWidget *MV;
    platform::Label *Label1, *Label2;
    platform::MaskedBox *MEB3, *MEB4;
    platform::PictureButton *CmdOK, *CmdSupprime, *CmdAnnule;
    // List view.
    platform::Frame *Frame0;
    platform::ListBox *LstDateAbs;
    platform::Label *LblAbsMed, *Label3;
    platform::PictureButton *CmdAjout, *CmdEfface, *CmdQuitte;

    static const QString TypingMask; // "##/##/####"

protected:
    void reject() override; // Esc and the close box quit as "&Quitter" does
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void showList(bool on);
    void emptyBoxes();
    void setCount();
    void fileFailed(const QString &what);

    QString doctor_;
    absences::AbsenceFile file_;
    platform::Prompts &prompts_;
    std::function<void()> showAgenda_;
    QWidget *entry_;
    bool closing_ = false;
};

} // namespace labo
