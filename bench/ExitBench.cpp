// The ordinary exit of the main program on the large practice database,
// against its yardstick measured in the same run: a bare copy of the same
// file through SQLite's backup API. The exit is "Quitter" answered yes: the
// study flag check, the card written, the connections closed, the backup
// of the database, "Medoc.txt" and "Medecin.ini" into "Sauvegarde" (each
// replacing the former one), the windows closed. Options:
//   --database=<path>  the practice database (made when missing)
//   --scale=<factor>   size of a file made here (1 = the full practice)
//   --fresh            make it again
#include "labo/app/Controllers.h"
#include "bench/AnsweringPrompts.h"
#include "bench/BenchDatabase.h"
#include "bench/PairedTimes.h"
#include "common/Paths.h"
#include "common/TextFile.h"
#include "common/db/DatabaseFiles.h"
#include "labo/window/FrmLabo.h"
#include "platform/ListBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

using namespace common::db;

namespace {

QTemporaryDir *work = nullptr;
QString databasePath;

QString workFile(const QString &name) { return QDir(work->path()).filePath(name); }

// The yardstick: the backup API copying the file, nothing around it.
bool bareBackup(const QString &from, const QString &to) {
    sqlite3 *src = nullptr, *dst = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(from).constData(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_open_v2(QFile::encodeName(to).constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup *b = sqlite3_backup_init(dst, "main", src, "main");
        ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
    }
    sqlite3_close(dst);
    sqlite3_close(src);
    return ok;
}

// The main window on the practice database, as a user leaves it: a doctor
// and a laboratory selected, a line typed on the card.
struct Session {
    bench::AnsweringPrompts prompts;
    platform::RealLauncher launcher;
    platform::RealClock clock;
    platform::SystemDateStyle dateStyle;
    labo::ModuleState state;
    common::Paths paths;
    std::unique_ptr<labo::FrmLabo> w;
    std::unique_ptr<labo::Controllers> controllers;

    bool open() {
        prompts.echo = true; // a failed backup would say so
        paths.programDir = paths.databaseDir = paths.configHome = work->path();
        state.CheminBase = work->path();
        w = std::make_unique<labo::FrmLabo>(state, paths,
                                            platform::Services{&prompts, &launcher, &clock, &dateStyle});
        controllers = std::make_unique<labo::Controllers>(*w);
        // What the study flag check reads at exit.
        w->procedures.on(labo::Procedure::Existe_Etude, [this] {
            w->base.count(RecordSource(Table::Etude).where("Labo", w->LaboCourant).where("Medecin", w->MedecinCourant));
        });
        if (!w->openData(paths.databaseFile(common::files::Base)))
            return false;
        w->LstM->addItem(bench::doctorName(0));
        w->LstL->addItem(bench::laboName(0));
        w->LaboCourant = bench::laboName(0);
        w->MedecinCourant = bench::doctorName(0);
        w->Data1.open(RecordSource(Table::Labo).where("Labo", w->LaboCourant));
        w->Data3.open(RecordSource(Table::Passage).where("Labo", w->LaboCourant).where("Medecin", w->MedecinCourant));
        w->show();
        return true;
    }
    void close() {
        controllers.reset();
        w.reset();
    }
};

// Each iteration times the yardstick, then the exit, so that both see the same load.
void BM_ExitAgainstBareBackup(benchmark::State &state) {
    std::vector<double> exits, copies, ratios;
    const QString bare = workFile(QStringLiteral("bare.mdb"));
    for (auto _ : state) {
        QFile::remove(bare);
        QElapsedTimer t;
        t.start();
        if (!bareBackup(workFile(common::files::Base), bare)) {
            state.SkipWithError("bare backup failed");
            return;
        }
        const double y = double(t.nsecsElapsed()) / 1e6;

        Session s;
        if (!s.open()) {
            state.SkipWithError("cannot open the database");
            return;
        }
        QCoreApplication::processEvents();
        t.restart();
        s.w->close();
        const double e = double(t.nsecsElapsed()) / 1e6;
        if (s.w->isVisible() || s.w->base.isOpen()) {
            state.SkipWithError("the window did not close");
            return;
        }
        s.close();
        state.SetIterationTime(e / 1000);
        exits.push_back(e);
        copies.push_back(y);
        ratios.push_back(e / y);
    }
    bench::spread(state, "exit", exits);
    bench::spread(state, "bare_backup", copies);
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_max"] = ratios.back();
    state.counters["database_MB"] = double(QFileInfo(workFile(common::files::Base)).size()) / (1 << 20);
    QFile::remove(bare);
    state.SetLabel("exit: flag check, card, close, backup of the three files; yardstick: sqlite3_backup");
}

} // namespace

int main(int argc, char **argv) {
    databasePath = QStringLiteral(BENCH_DATABASE);
    if (!bench::practiceDatabase(argc, argv, databasePath))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    work = &dir;
    if (!copyDatabase(databasePath, workFile(common::files::Base))) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(databasePath));
        return 1;
    }
    QStringList medications, doctors;
    for (int i = 0; i < 800; ++i)
        medications << QStringLiteral("MÉDICAMENT %1").arg(i);
    for (int i = 0; i < 20; ++i)
        doctors << bench::doctorName(i);
    common::writeLines(workFile(common::files::Medoc), medications);
    common::writeLines(workFile(common::files::Medecin), doctors);

    benchmark::RegisterBenchmark("BM_ExitAgainstBareBackup", BM_ExitAgainstBareBackup)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(11);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
