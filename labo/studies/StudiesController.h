#pragma once
// The studies on the main window: the study flag of the pair the card
// holds (`ChkEtude`, kept in line with the studies by `Existe_Etude`), the
// study button `CmdEtude`, the menu's "Etudes en cours" (`keyEtudes`), and
// the studies window `FrmEtudes` in its three uses, the start-up alert
// among them.
#include <QObject>

namespace labo {

class FrmLabo;
class FrmEtudes;

class StudiesController : public QObject {
    Q_OBJECT
public:
    // Registers `Existe_Etude` and `keyEtudes`, and checks the flag each time
    // `Data3` leaves a row, whatever moved it.
    explicit StudiesController(FrmLabo &w);
    ~StudiesController() override;

    // Clears the study flag of the pair `Data3` holds when that pair has no
    // study left.
    void Existe_Etude();
    void ChkEtude_Click();
    void CmdEtude_Click();
    void keyEtudes();

    // The start-up alert (activation of the main window while `ModeEtudes` is 0).
    void showAlert();
    // Shows the studies window, modal, for the current `ModeEtudes`.
    void showStudies();

private:
    // The study flag of the pair, on the card when it shows the pair.
    void setFlag(const QString &laboratory, const QString &doctor, bool on);

    FrmLabo &w_;
};

} // namespace labo
