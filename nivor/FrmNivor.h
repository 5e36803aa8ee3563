#pragma once
// The update program's window: two labels follow the merge, which starts
// when the window first shows. It cannot be closed while the merge runs;
// closing it afterwards starts the main program.
#include <QElapsedTimer>
#include <QWidget>
#include <memory>

class QLabel;

namespace nivor {
class UpdateRun;
}

class FrmNivor : public QWidget {
    Q_OBJECT
public:
    explicit FrmNivor(nivor::UpdateRun &run, QWidget *parent = nullptr);
    ~FrmNivor() override;

    bool busy() const { return busy_; }

    QLabel *Label1 = nullptr;
    QLabel *Lbl = nullptr;     // the phase
    QLabel *LblCpte = nullptr; // the count of the phase

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void NIVOR_BDD();

    class Labels;
    nivor::UpdateRun &run_;
    std::unique_ptr<Labels> labels_;
    bool started_ = false;
    bool busy_ = true; // until the merge and its end steps are over
};
