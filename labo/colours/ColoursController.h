#pragma once
// The menu's "Modifier les couleurs..." (keyModifieCouleur): the colour
// dialog, then the agenda redrawn in the colours kept.
#include <QObject>

namespace labo {

class FrmLabo;

class ColoursController : public QObject {
    Q_OBJECT
public:
    explicit ColoursController(FrmLabo &w);

    void modifyColours();

private:
    FrmLabo &w_;
};

} // namespace labo
