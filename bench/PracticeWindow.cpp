#include "bench/PracticeWindow.h"

#include "bench/BenchDatabase.h"
#include "bench/PaintedRoad.h"
#include "bench/PracticeFolder.h"
#include "common/db/DatabaseFiles.h"
#include "labo/startup/Startup.h"
#include "platform/ListBox.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace bench {

bool prepareWindowBench(int &argc, char **argv, QString &path) {
    if (!practiceDatabase(argc, argv, path))
        return false;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_TIME", "fr_FR.UTF-8"); // the start-up needs dd/MM/yyyy dates
    return true;
}

PracticeWindow::PracticeWindow(const QString &practiceDatabase, const QDate &today, const QString &startupDoctor) {
    clock_.day = today;
    common::Paths paths;
    paths.programDir = paths.databaseDir = paths.configHome = dir_.path();
    const QString copy = QDir(dir_.path()).filePath(common::files::Base);
    if (const auto r = common::db::copyDatabase(practiceDatabase, copy); !r) {
        std::fprintf(stderr, "cannot copy %s: %s\n", qPrintable(practiceDatabase), qPrintable(r.error));
        return;
    }
    if (!settleProgramFolder(dir_.path(), copy, startupDoctor))
        return;
    window_ = std::make_unique<labo::FrmLabo>(state, paths,
                                              platform::Services{&prompts_, &launcher_, &clock_, &dateStyle_});
    controllers_ = std::make_unique<labo::Controllers>(*window_);
    lock_ = std::make_unique<platform::InstanceLock>(dir_.path(), QStringLiteral("Labo"));
    const QRect screen(0, 0, 1920, 1080);
    labo::Startup startup(*window_, *lock_, labo::scaling::Screen::fromPixels(screen.width(), screen.height()));
    if (startup.Form_Load() != labo::Startup::Issue::Run) {
        std::fprintf(stderr, "the start-up on %s did not end in the window\n", qPrintable(copy));
        return;
    }
    window_->setGeometry(screen);
    window_->show();
    startup.Form_Activate();
    repainted();
    ok_ = true;
}

PracticeWindow::~PracticeWindow() {
    if (window_)
        window_->closeData();
    controllers_.reset();
    window_.reset();
}

int PracticeWindow::doctorRow(const QString &name) const {
    for (int i = 0; i < window_->LstM->count(); ++i)
        if (window_->LstM->itemText(i) == name)
            return i;
    return -1;
}

int PracticeWindow::laboratoryRow(const QString &name) const {
    for (int i = 0; i < window_->LstL->count(); ++i)
        if (window_->LstL->itemText(i) == name)
            return i;
    return -1;
}

} // namespace bench
