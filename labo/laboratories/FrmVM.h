#pragma once
// The search of a laboratory by its representative's name: the names in
// alphabetical order; a click on one shows its laboratory, and the button
// then selects it in the main window's list and closes. The window does not
// block the main window and stays above the others without taking the
// focus when it opens.
#include <QWidget>
#include <functional>
#include <optional>

namespace platform {
class Label;
class ListBox;
class PictureButton;
} // namespace platform

namespace labo {

class FrmLabo;

class FrmVM : public QWidget {
    Q_OBJECT
public:
    // `choose` selects a line of the laboratories list as a click there does.
    FrmVM(FrmLabo &w, std::function<void(int line)> choose);

    // Reads the names (the card's edits written first); false, after its
    // message, when they cannot be read.
    bool Form_Load();
    void LstVM_Click();
    void CmdGO_Click();

    platform::ListBox *LstVM;
    platform::PictureButton *CmdGO;
    platform::Label *LblLab;

private:
    // The laboratory of the name selected, "" for none; nullopt after the
    // message when the table cannot be read.
    std::optional<QString> laboratory();

    FrmLabo &w_;
    std::function<void(int)> choose_;
};

} // namespace labo
