#pragma once
// The laboratories list on the main window: selecting a laboratory (its
// card, visiting rights with the doctor, photo, products, the missed
// appointment), deleting one by a double click, the quick search by first
// letters on a right click, and the mouse events around them.
#include <QObject>

namespace labo {

class FrmLabo;
class TabPagesController;

class LaboratoriesController : public QObject {
    Q_OBJECT
public:
    LaboratoriesController(FrmLabo &w, TabPagesController &tabPages);

    void LstL_Click();
    void LstL_DblClick();
    void LstL_MouseDown(Qt::MouseButton button);
    void LstL_MouseUp();
    // A line chosen from elsewhere as a click in the list chooses it: the
    // study flag of the laboratory left, the selection, then the one chosen
    // kept as the last clicked.
    void chooseAsClicked(int line);

private:
    void followToday(const QString &laboratory);
    void quickSearch();
    FrmLabo &w_;
    TabPagesController &tabPages_;
};

} // namespace labo
