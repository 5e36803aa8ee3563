#pragma once
// The repair tool's window: repair and compact "Labo.mdb" of the tool's
// folder, or go back to the main program.
#include "utile/Maintenance.h"
#include "common/Paths.h"
#include "platform/services/Services.h"

#include <QWidget>

class QPushButton;

namespace platform {
class Label;
} // namespace platform

namespace utile {

class FrmUtile : public QWidget {
    Q_OBJECT
public:
    FrmUtile(const common::Paths &paths, const platform::Services &services, QWidget *parent = nullptr);

    void CmdRepare_Click();
    void CmdCompacte_Click(); // "&Revenir a Quorvel"
    void CmdExit_Click();

    // False when the work stopped on a failure (already shown).
    bool RepairDatabaseX();
    bool CompactDatabaseX();

    // Test seam for the file steps.
    void setStepHook(StepHook hook) { hook_ = std::move(hook); }

    platform::Label *LblInfo;
    QPushButton *CmdRepare;
    QPushButton *CmdCompacte;
    QPushButton *CmdExit;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void info(const QString &text);
    void setWorking(bool working);

    const common::Paths paths_;
    platform::Services services_;
    StepHook hook_;
    std::unique_ptr<Maintenance> work_;
    bool working_ = false;
};

} // namespace utile
