// Benchmarks of the two small programs on the large synthetic practice
// database, each against its yardstick measured in the same run:
//   the repair tool's repair and compaction against PRAGMA quick_check plus
//   VACUUM INTO run straight through SQLite, on the same file, and its
//   repair of a damaged copy of that file (read page by page);
//   the alert program, and the main program without a start-up doctor and
//   with one, from their start to their painted window, with their peak
//   memory, against a program that only shows a bare Qt window (maximised
//   beside the main program); and that bare window showing one line of text
//   against itself without it: what a window's first text costs.
// Options before Google Benchmark's own:
//   --database=<path>  the practice database (made when missing)
//   --scale=<factor>   size of a database made here (1 = the full practice)
//   --fresh            make it again
#include "bench/BenchDatabase.h"
#include "bench/PairedTimes.h"
#include "bench/PracticeFolder.h"
#include "utile/Maintenance.h"
#include "common/Paths.h"
#include "common/SettingsFiles.h"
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
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>
#include <sqlite3.h>

namespace {

using bench::pairs;
using bench::pairsMeasured;
using bench::spread;

QString databasePath = QStringLiteral(BENCH_DATABASE);
QTemporaryDir *work = nullptr;

QString workFile(const QString &name) { return QDir(work->path()).filePath(name); }

// The main program's folders, a doctor's workstation on the work folder's
// database: without a start-up doctor, and with one.
const QString WithoutDoctor = QStringLiteral("labo");
const QString WithDoctor = QStringLiteral("labo-medecin");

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

// Runs a program that exits with 7 once its window has painted, saying
// when it painted on the monotonic clock ("painted_ns=") and its peak memory
// ("peak_kb="). The time from the process's start to its painted window, in
// ms; the peak memory (MB) kept when asked.
std::optional<double> startToWindow(const QStringList &arguments, QString *error, const QString &failure,
                                    std::vector<double> *peakMb = nullptr) {
    *error = failure;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto started = std::chrono::steady_clock::now();
    p.start(QStringLiteral(WINDOW_SHOWN), arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 7)
        return std::nullopt;
    const QByteArray out = p.readAllStandardOutput();
    const auto value = [&](const char *name) -> std::optional<qint64> {
        const qsizetype at = out.indexOf(name);
        if (at < 0)
            return std::nullopt;
        bool ok = false;
        const qint64 v = out.mid(at + qstrlen(name)).split('\n').value(0).trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(v) : std::nullopt;
    };
    const auto painted = value("painted_ns="), peak = value("peak_kb=");
    if (!painted)
        return std::nullopt;
    if (peakMb && peak)
        peakMb->push_back(double(*peak) / 1024);
    return double(*painted - started.time_since_epoch().count()) / 1e6;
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

// A copy of the practice database damaged as a failing disk would: 64
// bytes scrambled at the top of the appointments' tree and one of its leaf
// pages zeroed. Made once; each run of the repair starts from it.
QString damagedCopy() {
    const QString path = workFile(QStringLiteral("endommagee.mdb"));
    if (QFileInfo::exists(path))
        return path;
    if (!common::db::copyDatabase(labo(), path))
        return {};
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto first = [db](const char *sql) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        const qint64 v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_finalize(st);
        return v;
    };
    const qint64 pageSize = first("PRAGMA page_size");
    const qint64 root = first("SELECT rootpage FROM sqlite_schema WHERE name = 'Visite'");
    const qint64 leaf = first("SELECT pageno FROM dbstat WHERE name = 'Visite' AND pagetype = 'leaf' ORDER BY path "
                              "LIMIT 1 OFFSET (SELECT count(*) / 2 FROM dbstat WHERE name = 'Visite' AND "
                              "pagetype = 'leaf')");
    sqlite3_close(db);
    QFile f(path);
    if (!pageSize || !root || !leaf || !f.open(QIODevice::ReadWrite))
        return {};
    f.seek((root - 1) * pageSize);
    QByteArray scrambled(64, Qt::Uninitialized);
    for (int i = 0; i < scrambled.size(); ++i)
        scrambled[i] = char(i * 97 + 13);
    f.write(scrambled);
    f.seek((leaf - 1) * pageSize);
    f.write(QByteArray(int(pageSize), '\0'));
    return path;
}

// The repair of the damaged copy as the tool runs it, and within it the
// page-by-page reading into the new file (from the salvage step to the
// next).
void BM_UtileOnDamagedCopy(benchmark::State &state) {
    const QString damaged = damagedCopy();
    if (damaged.isEmpty()) {
        state.SkipWithError("the damaged copy could not be made");
        return;
    }
    QDir folder(workFile(QStringLiteral("repair")));
    std::vector<double> wholeMs, salvageMs;
    QString message;
    for (auto _ : state) {
        state.PauseTiming();
        folder.removeRecursively();
        folder.mkpath(QStringLiteral("."));
        QFile::copy(damaged, folder.filePath(common::files::Base));
        state.ResumeTiming();
        QElapsedTimer whole, salvage;
        whole.start();
        double salvaged = 0;
        utile::Maintenance m(folder.path(), [&](utile::Step s) {
            if (s == utile::Step::Salvage)
                salvage.start();
            else if (s == utile::Step::RemoveNew && salvage.isValid())
                salvaged = double(salvage.nsecsElapsed()) / 1e6;
            return 0;
        });
        utile::Outcome r = m.repair();
        if (r)
            r = m.compact();
        if (!r || !m.wasDamaged()) {
            state.SkipWithError(qPrintable(r.message.isEmpty() ? QStringLiteral("not seen as damaged") : r.message));
            return;
        }
        wholeMs.push_back(double(whole.nsecsElapsed()) / 1e6);
        salvageMs.push_back(salvaged);
        message = r.message;
    }
    folder.removeRecursively();
    spread(state, "repair", wholeMs);
    spread(state, "salvage", salvageMs);
    std::printf("%s\n", qPrintable(message));
    state.SetLabel("Utile on the damaged copy: check, page-by-page salvage, compaction, verification, swap");
}

void BM_AlerteAgainstBareWindow(benchmark::State &state) {
    pairsMeasured(
        state, [](QString *error) { return startToWindow({work->path()}, error, QStringLiteral("Alerte showed no window")); },
        [](QString *error) { return startToWindow({}, error, QStringLiteral("the bare window was not shown")); });
    state.SetLabel("from the start of the process to the painted window");
}

// Without a start-up doctor (0), or with the doctor of about 20,000
// appointments chosen to start with (1).
void BM_LaboAgainstBareWindow(benchmark::State &state) {
    const bool doctor = state.range(0);
    std::vector<double> laboMb, bareMb;
    pairsMeasured(
        state,
        [&](QString *error) {
            return startToWindow({QStringLiteral("labo"), workFile(doctor ? WithDoctor : WithoutDoctor)}, error,
                                 QStringLiteral("Labo showed no window"), &laboMb);
        },
        [&](QString *error) {
            return startToWindow({QStringLiteral("maximised")}, error, QStringLiteral("the bare window was not shown"),
                                 &bareMb);
        });
    spread(state, "program_peak", laboMb, "MB");
    spread(state, "yardstick_peak", bareMb, "MB");
    state.SetLabel(doctor ? "from the start of the process to the painted main window, with a start-up doctor of "
                            "about 20,000 appointments; yardstick: a bare window shown maximised; peaks in MB"
                          : "from the start of the process to the painted main window, no start-up doctor;"
                            " yardstick: a bare window shown maximised; peaks in MB");
}

// What the first text of a window costs: the bare maximised window showing
// one line, against the same window without it.
void BM_TextAgainstBareWindow(benchmark::State &state) {
    pairsMeasured(
        state,
        [](QString *error) {
            return startToWindow({QStringLiteral("text")}, error, QStringLiteral("the window with text was not shown"));
        },
        [](QString *error) {
            return startToWindow({QStringLiteral("maximised")}, error, QStringLiteral("the bare window was not shown"));
        });
    state.SetLabel("a bare window shown maximised with one line of text; yardstick: the same without it");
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
    for (const QString &folder : {WithoutDoctor, WithDoctor}) {
        QDir(work->path()).mkpath(folder);
        if (!bench::settleProgramFolder(workFile(folder), labo(),
                                        folder == WithDoctor ? bench::doctorName(0) : QString()))
            return 1;
    }
    qputenv("LC_TIME", "fr_FR.UTF-8"); // the main program needs dd/MM/yyyy dates
    std::printf("Database: %s (%lld MB)\n", qPrintable(labo()), QFileInfo(labo()).size() >> 20);

    benchmark::RegisterBenchmark("BM_UtileAgainstQuickCheckAndVacuumInto", BM_UtileAgainstQuickCheckAndVacuumInto)
        ->Unit(benchmark::kMillisecond)->Iterations(9);
    benchmark::RegisterBenchmark("BM_UtileOnDamagedCopy", BM_UtileOnDamagedCopy)
        ->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("BM_AlerteAgainstBareWindow", BM_AlerteAgainstBareWindow)
        ->Unit(benchmark::kMillisecond)->Iterations(15);
    benchmark::RegisterBenchmark("BM_LaboAgainstBareWindow", BM_LaboAgainstBareWindow)
        ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(15);
    benchmark::RegisterBenchmark("BM_TextAgainstBareWindow", BM_TextAgainstBareWindow)
        ->Unit(benchmark::kMillisecond)->Iterations(15);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
