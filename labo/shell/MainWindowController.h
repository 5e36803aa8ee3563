#pragma once
// Handlers of the main window's own behaviour: the tooltips of the
// laboratories and history lists, the highlight of the two buttons under the
// pointer, the window background hiding the toolbar's frame, and the help
// button of the products page.
#include <QObject>
#include <QPoint>

namespace platform {
class ListBox;
}

namespace labo {

class FrmLabo;

class MainWindowController : public QObject {
    Q_OBJECT
public:
    explicit MainWindowController(FrmLabo &w);

    void LstL_MouseMove(Qt::MouseButtons buttons, QPoint pos);
    void LstH_MouseMove(Qt::MouseButtons buttons, QPoint pos);
    void CmdRV_MouseMove();
    void CmdPp_MouseMove();
    void frame_MouseMove();
    void Form_MouseMove();
    void CmdHelp_Click();

private:
    static void listTip(platform::ListBox &list, Qt::MouseButtons buttons, QPoint pos);
    FrmLabo &w_;
};

} // namespace labo
