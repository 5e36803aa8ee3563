/*
 * Starts the main window on a copy of a practice database, kept in the object's temporary folder,
 * and finds rows in its doctor and laboratory lists.
 */
#include "bench/PracticeWindow.h"

#include "bench/BenchDatabase.h"
#include "bench/PaintedRoad.h"
#include "bench/PracticeFolder.h"
#include "common/db/DatabaseFiles.h"
#include "platform/widgets/ListBox.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace bench {

bool prepareWindowBench(int &argc, char **argv, QString &path) {
    if (!practiceDatabase(argc, argv, path))
        return false;
    // Set before the QApplication is made, as Qt picks the platform when the application starts; a
    // platform already chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_TIME", "fr_FR.UTF-8"); // the start-up needs dd/MM/yyyy dates
    return true;
}

PracticeWindow::PracticeWindow(const QString &practiceDatabase, const QDate &today, const QString &startupDoctor) {
    clock_.day = today;
    common::Paths paths;
    // The program, database and configuration folders all point at the temporary folder, where the
    // copy and the settled files go.
    paths.programDir = paths.databaseDir = paths.configHome = dir_.path();
    const QString copy = QDir(dir_.path()).filePath(common::files::Base);
    // Each failure returns early with ok_ false; program_ stays null when the copy or the folder
    // cannot be made, so callers check ok() first.
    if (const auto r = common::db::copyDatabase(practiceDatabase, copy); !r) {
        std::fprintf(stderr, "cannot copy %s: %s\n", qPrintable(practiceDatabase), qPrintable(r.error));
        return;
    }
    if (!settleProgramFolder(dir_.path(), copy, startupDoctor))
        return;
    const QRect screen(0, 0, 1920, 1080);
    program_ = std::make_unique<labo::Program>(
        state, paths, platform::Services{&prompts_, &launcher_, &clock_, &dateStyle_},
        labo::Program::Options{.screen = labo::scaling::Screen::fromPixels(screen.width(), screen.height())});
    // Any start-up outcome other than Run leaves ok_ false, though program_ is kept.
    if (program_->start() != labo::Startup::Issue::Run) {
        std::fprintf(stderr, "the start-up on %s did not end in the window\n", qPrintable(copy));
        return;
    }
    window().setGeometry(screen);
    window().show();
    repainted(); // the activation steps with it, as the window becomes active
    ok_ = true;
}

PracticeWindow::~PracticeWindow() {
    // closeData only runs once a program was made.
    if (program_)
        window().closeData();
}

// The first row whose text matches exactly, scanning the list in order.
int PracticeWindow::doctorRow(const QString &name) const {
    for (int i = 0; i < program_->window().LstM->count(); ++i)
        if (program_->window().LstM->itemText(i) == name)
            return i;
    return -1;
}

int PracticeWindow::laboratoryRow(const QString &name) const {
    for (int i = 0; i < program_->window().LstL->count(); ++i)
        if (program_->window().LstL->itemText(i) == name)
            return i;
    return -1;
}

} // namespace bench
