#include "bench/PracticeWindow.h"

#include "bench/BenchDatabase.h"
#include "common/db/DatabaseFiles.h"

#include <cstdio>

namespace bench {

bool prepareWindowBench(int &argc, char **argv, QString &path) {
    if (!practiceDatabase(argc, argv, path))
        return false;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

PracticeWindow::PracticeWindow(const QString &practiceDatabase, const QDate &today) {
    clock_.day = today;
    common::Paths paths;
    paths.programDir = paths.databaseDir = paths.configHome = dir_.path();
    window_ = std::make_unique<labo::FrmLabo>(state, paths,
                                              platform::Services{&prompts_, &launcher_, &clock_, &dateStyle_});
    controllers_ = std::make_unique<labo::Controllers>(*window_);
    const QString copy = dir_.filePath(QStringLiteral("Labo.mdb"));
    if (!common::db::copyDatabase(practiceDatabase, copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(practiceDatabase));
        return;
    }
    if (!window_->openData(copy)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(copy));
        return;
    }
    ok_ = true;
}

PracticeWindow::~PracticeWindow() {
    window_->closeData();
    controllers_.reset();
    window_.reset();
}

} // namespace bench
