#pragma once
// The toolbar: new doctor, new laboratory, agenda and quit, and the raised
// or pressed frame drawn round the picture under the pointer (also the
// pressed look of the card's two link pictures). The menu's "Enregistrer un
// nouveau médecin" and "Enregistrer un nouveau laboratoire" run the same
// commands.
#include <QObject>

class QWidget;

namespace platform {
class Line;
class Shape;
} // namespace platform

namespace labo {

class FrmLabo;
class TabPagesController;

// Draws the frame round `img` (raised, or pressed with the picture moved
// 30 twips right and down), putting back first a picture left pressed.
void Relief_Image(FrmLabo &w, QWidget *img, platform::Shape *shp, platform::Line *ligneHaut,
                  platform::Line *ligneGauche, bool releve);

class ToolbarController : public QObject {
    Q_OBJECT
public:
    // Registers "Enregistrer un nouveau médecin" and "... laboratoire" on the
    // window's menu.
    ToolbarController(FrmLabo &w, TabPagesController &tabPages);

    // 0 new doctor, 1 new laboratory, 3 agenda, 4 quit; any other does nothing.
    void Img_Click(int index);

    void Img_MouseDown(int index);
    void Img_MouseMove(int index, Qt::MouseButtons buttons);
    void Img_MouseUp(int index);

private:
    void newDoctor();
    void newLaboratory();
    void agenda();
    void quit();
    void relief(QWidget *img, bool raised);
    FrmLabo &w_;
    TabPagesController &tabPages_;
};

} // namespace labo
