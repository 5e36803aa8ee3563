#pragma once
// The main window as the program shows it, on a working copy of the
// practice database in a temporary program folder: started by the
// program's own start-up (its doctors, the busy doctor among them, its
// laboratories, the coloured interface), scaled to a screen of 1920 x 1080
// and shown at that size; every question answered yes, every message taken,
// the clock fixed. For the benchmarks of the main window.
#include "labo/app/Program.h"
#include "platform/services/Prompts.h"
#include "platform/services/System.h"

#include <QDate>
#include <QTemporaryDir>
#include <memory>

namespace bench {

// Before the application: the practice database of the command line (made
// when missing, see practiceDatabase), the offscreen platform unless one is
// chosen, and French dates for the start-up's date-style test.
bool prepareWindowBench(int &argc, char **argv, QString &practiceDatabase);

class PracticeWindow {
public:
    // Copies the practice database (made by practiceDatabase) and runs the
    // start-up on the copy, with `startupDoctor` selected (empty: none);
    // ok() says whether the window could show.
    PracticeWindow(const QString &practiceDatabase, const QDate &today, const QString &startupDoctor = {});
    ~PracticeWindow();
    bool ok() const { return ok_; }

    labo::ModuleState state;
    labo::FrmLabo &window() { return program_->window(); }
    labo::Controllers &controllers() { return program_->controllers(); }
    // The position of a doctor or a laboratory in its list, -1 when absent.
    int doctorRow(const QString &name) const;
    int laboratoryRow(const QString &name) const;

private:
    struct Answering : platform::Prompts {
        void message(const QString &, platform::MsgKind, const QString &) override {}
        bool question(const QString &, const QString &, bool, platform::MsgKind) override { return true; }
        std::optional<QString> input(const QString &, const QString &, const QString &) override { return {}; }
        std::optional<QString> openFile(const QString &, const QString &, const QString &) override { return {}; }
        int balloon(QWidget *, const QString &, platform::BalloonMode, const platform::BalloonStyle &) override {
            return 1;
        }
        QString defaultTitle() const override { return QStringLiteral("Gestion de la visite médicale"); }
    };
    struct FixedClock : platform::Clock {
        QDate day;
        QDate today() const override { return day; }
    };

    QTemporaryDir dir_;
    Answering prompts_;
    platform::RealLauncher launcher_;
    FixedClock clock_;
    platform::SystemDateStyle dateStyle_;
    std::unique_ptr<labo::Program> program_;
    bool ok_ = false;
};

} // namespace bench
