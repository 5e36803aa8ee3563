#pragma once
// The study alert window: the alert doctor's due studies and their comments.
#include "alerte/StudyAlert.h"
#include "common/Paths.h"
#include "platform/bound/StudiesView.h"
#include "platform/services/Services.h"
#include "platform/widgets/ListView.h"

#include <QWidget>
#include <functional>

class QPlainTextEdit;

namespace platform {
class Image;
class Label;
class PictureButton;
} // namespace platform

namespace alerte {

class FrmAlerte : public QWidget {
    Q_OBJECT
public:
    FrmAlerte(const common::Paths &paths, const platform::Services &services, QWidget *parent = nullptr);
    ~FrmAlerte() override;

    // Reads the settings, opens the database, lists the due studies. False
    // when there is nothing to show: the program then ends without a window.
    bool Form_Load();
    // Fills the list; false when no study is due.
    bool Charge_LstV();
    void LstV_Click();
    void TxtEtude_MouseDown();
    void CmdQuitte_Click();

    platform::ListView *LstV;
    platform::Label *LblAlerte;
    platform::Label *LblCom;
    QPlainTextEdit *TxtEtude;
    platform::Image *Image1;
    platform::PictureButton *CmdQuitte;

    StudyAlert &data() { return alert_; }

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void Form_QueryUnload();

    const common::Paths paths_;
    platform::Services services_;
    StudyAlert alert_;
    platform::StudiesView *view_;
    QString doctor_;
    bool unloaded_ = false;
};

// Calls `f` once, just after the window's first paint.
void whenPainted(QWidget *window, std::function<void(QWidget *)> f);

// The program: shows the window when a study is due and runs until it
// closes. `onShown` (benchmarks) is called once the window has painted.
int run(const common::Paths &paths, const platform::Services &services,
        const std::function<void(QWidget *)> &onShown = {});

} // namespace alerte
