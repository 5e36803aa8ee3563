#pragma once
// Handlers of the laboratories, products and studies on the main window.
// The laboratories list's events are connected here; their behaviour lands
// with the laboratories list.
#include <QObject>

namespace labo {

class FrmLabo;

class LaboratoiresController : public QObject {
    Q_OBJECT
public:
    explicit LaboratoiresController(FrmLabo &w);

    // To be written with the laboratories list; they do nothing yet.
    void LstL_Click();
    void LstL_DblClick();
    void LstL_MouseDown(Qt::MouseButton button);
    void LstL_MouseUp();

private:
    FrmLabo &w_;
};

} // namespace labo
