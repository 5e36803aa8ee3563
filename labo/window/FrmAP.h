#pragma once
// The about box: a window cut to the shapes of its controls. It is shown
// while the main window is disabled and minimised, and "Fermer" gives the
// main window back.
#include "platform/widgets/VbLook.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace platform {
class Image;
class Label;
} // namespace platform

namespace labo {

class FrmAP : public QWidget {
    Q_OBJECT
public:
    // `main` is the window given back on closing; it is not the parent, so
    // that minimising and disabling it leaves this window alone.
    explicit FrmAP(QWidget &main);

    void Command1_Click(); // "Fermer"

    platform::Image *Image2;
    platform::Label *Label3;
    QPushButton *Command1;
    QPushButton *Cmd;

protected:
    // However the box goes (the desktop can close a window without a frame),
    // the main window comes back.
    void closeEvent(QCloseEvent *e) override;

private:
    void Form_Load();

    QPointer<QWidget> main_;
    platform::Twips twips_;
};

} // namespace labo
