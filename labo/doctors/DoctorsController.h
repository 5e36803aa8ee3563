#pragma once
// The doctors list: selecting a doctor (and, once armed from the options,
// recording him as the start-up doctor or as the alert doctor), deleting a
// doctor by a double click, and the mouse events around them.
#include <QObject>

namespace labo {

class FrmLabo;
class TabPagesController;

class DoctorsController : public QObject {
    Q_OBJECT
public:
    DoctorsController(FrmLabo &w, TabPagesController &tabPages);

    void LstM_Click();
    void LstM_DblClick();
    void LstM_MouseDown();
    void LstM_MouseUp();

private:
    void pickStartupDoctor(int position, const QString &doctor);
    void pickAlertDoctor(const QString &doctor);
    void selection(const QString &doctor);
    FrmLabo &w_;
    TabPagesController &tabPages_;
};

} // namespace labo
