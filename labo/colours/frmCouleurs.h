#pragma once
// The colour dialog: the background of the agenda's full days or of one of
// the three lists mixed from three scroll bars, its text in one of five
// colours; "&Appliquer" previews the choice on the main window, "&OK" keeps
// it in "Vs.ini", "&Annuler" puts back everything previewed. Only these two
// buttons close it: neither the close box nor Esc.
#include "labo/core/colours/ColourChoice.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QRadioButton;
class QScrollBar;

namespace platform {
class Label;
class PictureBox;
class PictureButton;
} // namespace platform

namespace labo {

class FrmLabo;

class frmCouleurs : public QDialog {
    Q_OBJECT
public:
    // Form_Load: working copies of the window's colours.
    explicit frmCouleurs(FrmLabo &w);

    void Opt_Click(int index);  // a target chosen
    void OptC_Click(int index); // a text colour chosen
    void Hsb_Change();          // one of the three bars moved or dragged
    void CmdAppl_Click();
    void CmdOK_Click();
    void CmdAnnule_Click();

    platform::PictureBox *PctAncCoul, *PctCouleurs;
    platform::Label *LblAC, *LblNC;
    QGroupBox *Frame1, *Frame2, *Frame3, *frame;
    platform::PictureButton *CmdAppl, *CmdOK, *CmdAnnule;
    std::array<QRadioButton *, 4> Opt{};  // the targets, by colours::Target
    std::array<QRadioButton *, 5> OptC{}; // the text colours, by CouleurPolice's index
    std::array<platform::PictureBox *, 5> Picture{}; // Picture1 to Picture5, their swatches
    platform::Label *LblR, *LblV, *LblB;
    QScrollBar *HsbR, *HsbV, *HsbB;
    platform::PictureBox *PctR, *PctV, *PctB;

protected:
    void reject() override; // Esc: nothing
    void closeEvent(QCloseEvent *e) override;

private:
    // The target chosen, -1 for none.
    int selected() const;
    colours::Rgb mix() const;
    void enableMixing(bool on);

    FrmLabo &w_;
    colours::ColourChoice choice_;
};

} // namespace labo
