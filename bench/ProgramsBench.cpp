// Benchmarks of the two small programs on the large synthetic practice
// database, each against its yardstick measured in the same run:
//   the repair tool's repair and compaction against PRAGMA quick_check plus
//   VACUUM INTO run straight through SQLite, on the same file;
//   the alert program, and the main program without a start-up doctor, from
//   their start to their painted window against a program that only shows a
//   bare Qt window.
// Options before Google Benchmark's own:
//   --database=<path>  the practice database (made when missing)
//   --scale=<factor>   size of a database made here (1 = the full practice)
//   --fresh            make it again
#include "bench/BenchDatabase.h"
#include "utile/Maintenance.h"
#include "common/Paths.h"
#include "common/SettingsFiles.h"
#include "common/TextFile.h"
#include "common/db/Collation.h"
#include "common/db/DatabaseFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>
#include <sqlite3.h>

namespace {

QString databasePath = QStringLiteral(BENCH_DATABASE);
QTemporaryDir *work = nullptr;

QString workFile(const QString &name) { return QDir(work->path()).filePath(name); }

// The file both sides work on: a copy of the practice database.
QString labo() { return workFile(common::files::Base); }

// The yardstick: what SQLite itself takes to check and compact the file.
bool quickCheckAndVacuumInto(const QString &out) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(labo()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    common::db::registerCollation(db);
    bool ok = sqlite3_exec(db, "PRAGMA quick_check", nullptr, nullptr, nullptr) == SQLITE_OK;
    const QByteArray sql = "VACUUM INTO '" + QFile::encodeName(out) + "'";
    ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

bool utileRepairAndCompact(QString *error) {
    utile::Maintenance m(work->path());
    utile::Outcome r = m.repair();
    if (r)
        r = m.compact();
    *error = r.message;
    return r.ok;
}

// Runs a program that exits with 7 once its window has painted.
bool startToWindow(const QStringList &arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(WINDOW_SHOWN), arguments);
    return p.waitForFinished(60000) && p.exitCode() == 7;
}

// Each iteration times the program and its yardstick one after the other,
// so that both see the same load; the ratio is the median of the pairs.
void pairs(benchmark::State &state, const std::function<bool(QString *)> &program,
           const std::function<bool(QString *)> &yardstick) {
    std::vector<double> ratios;
    double programMs = 0, yardstickMs = 0;
    for (auto _ : state) {
        QString error;
        QElapsedTimer t;
        t.start();
        if (!yardstick(&error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        const double y = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        if (!program(&error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        const double p = double(t.nsecsElapsed()) / 1e6;
        ratios.push_back(p / y);
        programMs += p;
        yardstickMs += y;
    }
    std::sort(ratios.begin(), ratios.end());
    const double n = double(ratios.size());
    state.counters["program_ms"] = programMs / n;
    state.counters["yardstick_ms"] = yardstickMs / n;
    state.counters["ratio"] = ratios[ratios.size() / 2];
}

void BM_UtileAgainstQuickCheckAndVacuumInto(benchmark::State &state) {
    const QString out = workFile(QStringLiteral("out.mdb"));
    pairs(state, utileRepairAndCompact, [&](QString *error) {
        QFile::remove(out);
        *error = QStringLiteral("quick_check or VACUUM INTO failed");
        return quickCheckAndVacuumInto(out);
    });
    QFile::remove(out);
    state.SetLabel("Utile: check, compaction, verification, swap; yardstick: quick_check + VACUUM INTO");
}

void BM_AlerteAgainstBareWindow(benchmark::State &state) {
    pairs(
        state,
        [](QString *error) {
            *error = QStringLiteral("Alerte showed no window");
            return startToWindow({work->path()});
        },
        [](QString *error) {
            *error = QStringLiteral("the bare window was not shown");
            return startToWindow({});
        });
    state.SetLabel("from the start of the process to the painted window");
}

void BM_LaboAgainstBareWindow(benchmark::State &state) {
    pairs(
        state,
        [](QString *error) {
            *error = QStringLiteral("Labo showed no window");
            return startToWindow({QStringLiteral("labo"), work->path()});
        },
        [](QString *error) {
            *error = QStringLiteral("the bare window was not shown");
            return startToWindow({QStringLiteral("maximised")});
        });
    state.SetLabel("from the start of the process to the painted main window, no start-up doctor;"
                   " yardstick: a bare window shown maximised");
}

// The main program's settings in the work folder: a doctor's workstation
// with the practice's doctors and no start-up doctor.
void settingsForLabo() {
    common::writeCheminBaseCfg(workFile(common::files::CheminBase), labo());
    common::writeVsIni(workFile(common::files::Vs), common::VsIni{});
    QStringList doctors;
    for (int i = 0; i < 20; ++i)
        doctors << bench::doctorName(i);
    common::writeLines(QDir(work->path()).filePath(common::files::Medecin), doctors);
}

} // namespace

int main(int argc, char **argv) {
    if (!bench::practiceDatabase(argc, argv, databasePath))
        return 1;
    benchmark::Initialize(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir(QFileInfo(databasePath).absolutePath() + QStringLiteral("/programs-XXXXXX"));
    work = &dir;
    if (const auto r = common::db::copyDatabase(databasePath, labo()); !r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.error));
        return 1;
    }
    // The alert doctor with the most studies.
    common::writeDocAlerte(workFile(common::files::DocAlerte), work->path(), bench::doctorName(0));
    settingsForLabo();
    qputenv("LC_TIME", "fr_FR.UTF-8"); // the main program needs dd/MM/yyyy dates
    std::printf("Database: %s (%lld MB)\n", qPrintable(labo()), QFileInfo(labo()).size() >> 20);

    benchmark::RegisterBenchmark("BM_UtileAgainstQuickCheckAndVacuumInto", BM_UtileAgainstQuickCheckAndVacuumInto)
        ->Unit(benchmark::kMillisecond)->Iterations(9);
    benchmark::RegisterBenchmark("BM_AlerteAgainstBareWindow", BM_AlerteAgainstBareWindow)
        ->Unit(benchmark::kMillisecond)->Iterations(15);
    benchmark::RegisterBenchmark("BM_LaboAgainstBareWindow", BM_LaboAgainstBareWindow)
        ->Unit(benchmark::kMillisecond)->Iterations(15);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
