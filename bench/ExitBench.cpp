// The ordinary exit of the main program on the large practice database,
// against its yardstick measured in the same run: a bare copy of the same
// file through SQLite's backup API. The exit is "Quitter" answered yes: the
// study flag check, the card written, the connections closed, the backup
// of the database (checked by SQLite's quick check in the read it is copied
// in), "Medoc.txt" and "Medecin.ini" into "Sauvegarde", the windows closed.
// The quick check alone, on the bare copy, is given too. Options:
//   --database=<path>  the practice database (made when missing)
//   --scale=<factor>   size of a file made here (1 = the full practice)
//   --fresh            make it again
#include "bench/BenchDatabase.h"
#include "bench/PairedTimes.h"
#include "bench/PracticeWindow.h"
#include "common/TextFile.h"
#include "common/db/FileOps.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/ListBox.h"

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

QString practice;
QStringList medications, doctors;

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

// What the exit's check of the database costs on its own.
bool quickCheck(const QString &path) {
    sqlite3 *db = fileops::openRaw(path, true, nullptr);
    sqlite3_stmt *st = nullptr;
    const bool ok = db && sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr) == SQLITE_OK &&
                    sqlite3_step(st) == SQLITE_ROW &&
                    qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "ok") == 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

// The main window as a user leaves it: a doctor and a laboratory selected,
// the doctors and medications files beside the database.
bool prepare(labo::FrmLabo &w) {
    const common::Paths &p = w.paths;
    w.state.CheminBase = p.databaseDir;
    if (!common::writeLines(p.databaseFile(common::files::Medoc), medications) ||
        !common::writeLines(p.databaseFile(common::files::Medecin), doctors))
        return false;
    // What the study flag check reads at exit.
    w.procedures.Existe_Etude.on([&w] {
        w.base.count(RecordSource(Table::Etude).where("Labo", w.LaboCourant).where("Medecin", w.MedecinCourant));
    });
    w.LstM->addItem(bench::doctorName(0));
    w.LstL->addItem(bench::laboratoryName(0));
    w.LaboCourant = bench::laboratoryName(0);
    w.MedecinCourant = bench::doctorName(0);
    w.Data1.open(RecordSource(Table::Labo).where("Labo", w.LaboCourant));
    w.Data3.open(RecordSource(Table::Passage).where("Labo", w.LaboCourant).where("Medecin", w.MedecinCourant));
    w.show();
    QCoreApplication::processEvents();
    return true;
}

// Each iteration times the yardstick, then the exit, so that both see the same load.
void BM_ExitAgainstBareBackup(benchmark::State &state) {
    std::vector<double> exits, copies, checks, ratios;
    QTemporaryDir scratch;
    const QString bare = scratch.filePath(QStringLiteral("bare.mdb"));
    for (auto _ : state) {
        bench::PracticeWindow session(practice, QDate(2026, 6, 15));
        labo::FrmLabo &w = session.window();
        if (!session.ok() || !prepare(w)) {
            state.SkipWithError("cannot prepare the window");
            return;
        }
        const QString base = w.paths.databaseFile(common::files::Base);
        QFile::remove(bare);
        QElapsedTimer t;
        t.start();
        if (!bareBackup(base, bare)) {
            state.SkipWithError("bare backup failed");
            return;
        }
        const double y = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        if (!quickCheck(bare)) {
            state.SkipWithError("the quick check failed");
            return;
        }
        checks.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        w.close();
        const double e = double(t.nsecsElapsed()) / 1e6;
        const QString kept = QDir(w.paths.programFile(common::files::Sauvegarde)).filePath(common::files::CopieBase);
        if (w.isVisible() || w.base.isOpen() || QFileInfo(kept).size() != QFileInfo(base).size()) {
            state.SkipWithError("the exit did not close the window or make the backup");
            return;
        }
        state.SetIterationTime(e / 1000);
        exits.push_back(e);
        copies.push_back(y);
        ratios.push_back(e / y);
        state.counters["database_MB"] = double(QFileInfo(base).size()) / (1 << 20);
    }
    bench::spread(state, "exit", exits);
    bench::spread(state, "bare_backup", copies);
    bench::spread(state, "quick_check", checks);
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_max"] = ratios.back();
    state.SetLabel("exit: flag check, card, close, checked backup of the three files; yardstick: sqlite3_backup");
}

} // namespace

int main(int argc, char **argv) {
    practice = QStringLiteral(BENCH_DATABASE);
    if (!bench::prepareWindowBench(argc, argv, practice))
        return 1;
    QApplication app(argc, argv);
    for (int i = 0; i < 800; ++i)
        medications << QStringLiteral("MÉDICAMENT %1").arg(i);
    for (int i = 0; i < 20; ++i)
        doctors << bench::doctorName(i);

    benchmark::RegisterBenchmark("BM_ExitAgainstBareBackup", BM_ExitAgainstBareBackup)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(11);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
