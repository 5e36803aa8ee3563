#pragma once
// The doctor's appointments of a month: the heading, the list by day and
// laboratory, the print button and "&Fermer". Centred over the main window's
// tab strip when it shows.
#include <QDialog>
#include <QPointer>

namespace platform {
class Label;
class ListBox;
class PictureButton;
} // namespace platform

namespace labo {

class FrmRVMois : public QDialog {
    Q_OBJECT
public:
    // `tabStrip`: the window's tab strip the window centres over (none: Qt's place).
    explicit FrmRVMois(QWidget *tabStrip, QWidget *parent = nullptr);

    // The list's lines, in its order.
    QStringList lines() const;

    platform::Label *LblRVMois;
    platform::ListBox *LstRVMois;
    platform::PictureButton *CmdPrint, *CmdFerme;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QPointer<QWidget> tabStrip_;
};

} // namespace labo
