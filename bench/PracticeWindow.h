#pragma once
// The main window with every handler, on a working copy of the practice
// database in a temporary folder: every question answered yes, every
// message taken, the clock fixed. For the benchmarks of the main window.
#include "labo/app/Controllers.h"
#include "labo/window/FrmLabo.h"
#include "platform/Prompts.h"
#include "platform/System.h"

#include <QDate>
#include <QTemporaryDir>
#include <memory>

namespace bench {

// Before the application: the practice database of the command line (made
// when missing, see practiceDatabase) and the offscreen platform unless one
// is chosen.
bool prepareWindowBench(int &argc, char **argv, QString &practiceDatabase);

class PracticeWindow {
public:
    // Copies the practice database (made by practiceDatabase) and opens the
    // window's data controls on the copy; ok() says whether it could.
    PracticeWindow(const QString &practiceDatabase, const QDate &today);
    ~PracticeWindow();
    bool ok() const { return ok_; }

    labo::ModuleState state;
    labo::FrmLabo &window() { return *window_; }
    labo::Controllers &controllers() { return *controllers_; }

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
    std::unique_ptr<labo::FrmLabo> window_;
    std::unique_ptr<labo::Controllers> controllers_;
    bool ok_ = false;
};

} // namespace bench
