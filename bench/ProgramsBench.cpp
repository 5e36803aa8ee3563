// Benchmarks of the two small programs on the large synthetic practice
// database, each against its yardstick measured in the same run:
//   the repair tool's repair and compaction against PRAGMA quick_check plus
//   VACUUM INTO run straight through SQLite, on the same file;
//   the alert program from its start to its painted window against a program
//   that only shows a bare Qt window.
// Options before Google Benchmark's own:
//   --database=<path>  the practice database (made when missing)
//   --scale=<factor>   size of a database made here (1 = the full practice)
#include "BenchDatabase.h"
#include "BenchOptions.h"
#include "Maintenance.h"
#include "Paths.h"
#include "SettingsFiles.h"
#include "db/Collation.h"
#include "db/DatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {

QString databasePath = QStringLiteral(BENCH_DATABASE);
QTemporaryDir *work = nullptr;

QString workFile(const QString &name) { return QDir(work->path()).filePath(name); }

// The file both sides work on: a copy of the practice database.
QString labo() { return workFile(common::files::Base); }

void BM_QuickCheckAndVacuumInto(benchmark::State &state) {
    const QString out = workFile(QStringLiteral("out.mdb"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(labo()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        common::db::registerCollation(db);
        bool ok = sqlite3_exec(db, "PRAGMA quick_check", nullptr, nullptr, nullptr) == SQLITE_OK;
        const QByteArray sql = "VACUUM INTO '" + QFile::encodeName(out) + "'";
        ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!ok)
            state.SkipWithError("quick_check or VACUUM INTO failed");
    }
    QFile::remove(out);
    state.SetLabel("through SQLite, collation registered");
}

void BM_UtileRepairAndCompact(benchmark::State &state) {
    for (auto _ : state) {
        utile::Maintenance m(work->path());
        const utile::Outcome r = m.repair();
        const utile::Outcome c = r ? m.compact() : r;
        if (!c)
            state.SkipWithError(qPrintable(c.message));
    }
    state.SetLabel("check, compaction into New.mdb, verification, swap");
}

// Runs a program that quits once its window has painted.
void startToWindow(benchmark::State &state, const QString &program, const QStringList &arguments) {
    for (auto _ : state) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(program, arguments);
        if (!p.waitForFinished(60000) || p.exitCode() != 7)
            state.SkipWithError("the window was not shown");
    }
}

void BM_BareWindow(benchmark::State &state) {
    startToWindow(state, QStringLiteral(WINDOW_SHOWN), {});
    state.SetLabel("QApplication and an empty window, until painted");
}

void BM_AlerteStartToWindow(benchmark::State &state) {
    startToWindow(state, QStringLiteral(WINDOW_SHOWN), {work->path()});
    state.SetLabel("Alerte until its window has painted");
}

} // namespace

int main(int argc, char **argv) {
    QString scale = QStringLiteral("1");
    bench::takeOption(argc, argv, "--database", &databasePath);
    bench::takeOption(argc, argv, "--scale", &scale);
    benchmark::Initialize(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");

    if (!QFileInfo::exists(databasePath)) {
        QDir().mkpath(QFileInfo(databasePath).absolutePath());
        QString error;
        if (!bench::generate(databasePath, bench::Scale().scaled(scale.toDouble()), bench::DefaultSeed, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    QTemporaryDir dir(QFileInfo(databasePath).absolutePath() + QStringLiteral("/programs-XXXXXX"));
    work = &dir;
    if (const auto r = common::db::copyDatabase(databasePath, labo()); !r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.error));
        return 1;
    }
    // The alert doctor with the most studies.
    common::writeDocAlerte(workFile(common::files::DocAlerte), work->path(), bench::doctorName(0));
    std::printf("Database: %s (%lld MB)\n", qPrintable(labo()), QFileInfo(labo()).size() >> 20);

    benchmark::RegisterBenchmark("BM_QuickCheckAndVacuumInto", BM_QuickCheckAndVacuumInto)
        ->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("BM_UtileRepairAndCompact", BM_UtileRepairAndCompact)
        ->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("BM_BareWindow", BM_BareWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("BM_AlerteStartToWindow", BM_AlerteStartToWindow)
        ->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
