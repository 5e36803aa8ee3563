// The update program on a practice's scale: a secretary's database merged
// into a doctor's, each with about 200,000 appointments, 2,000 laboratories
// and 20,000 products, half of them in common. Beside it, the floor: the
// same tables merged by plain INSERT ... SELECT statements through SQLite,
// with our collation, on the same files. Options before Google Benchmark's:
//   --dir=<folder>     where the pair of databases is kept (made when missing)
//   --scale=<factor>   size of a pair made here (1 = the full practice)
//   --fresh            make the pair again
#include "bench/BenchDatabase.h"
#include "common/update/FolderSteps.h"
#include "nivor/core/Merge.h"

#include "common/db/Database.h"
#include "common/db/DatabaseFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <sqlite3.h>

using namespace common::db;

namespace {

// Replaced by --dir in main before any file is named, since doctorFile and secretaryFile read it
// on every call.
QString pairDir = QStringLiteral(BENCH_DIR);
// How many doctor names each UpdateFolder writes; main sets it from the scale before the
// benchmarks run.
int doctorCount = 20;
// Keyed by "run", "merge" and "floor" from timed; main reads it after the run to print each time
// against the floor.
std::map<std::string, double> seconds; // mean time of each benchmark

QString doctorFile() { return QDir(pairDir).filePath(QStringLiteral("doctor.mdb")); }
QString secretaryFile() { return QDir(pairDir).filePath(QStringLiteral("secretary.mdb")); }

// A program folder as the doctor's update command leaves it.
struct UpdateFolder {
    // Built anew in each iteration, untimed: the doctor's file is copied to the folder's target
    // and the secretary's to its source, so every merge starts from the untouched pair. The &&
    // chain skips the later steps after the first failure.
    UpdateFolder() : folder(dir.path()) {
        bool ok = copyDatabase(doctorFile(), folder.target()).ok && copyDatabase(secretaryFile(), folder.source()).ok &&
                  common::update::markUpdate(folder).ok;
        QFile f(folder.doctors());
        ok = ok && f.open(QIODevice::WriteOnly);
        // Every third name, from index 0, is lowered: with 20 doctors that is indices 0, 3, ...,
        // 18, seven names. Each line ends in CR LF.
        for (int i = 0; i < doctorCount; ++i) // as typed: some in lower case
            f.write((i % 3 ? bench::doctorName(i) : bench::doctorName(i).toLower()).toUtf8() + "\r\n");
        // A failure is only reported; the iteration goes on, and the work's own failure then stops
        // the benchmark.
        if (!ok)
            std::fprintf(stderr, "cannot prepare %s\n", qPrintable(dir.path()));
    }
    // Declared before folder because members are built in declaration order and the constructor's
    // initializer reads dir.path(); the folder is removed when the UpdateFolder goes out of scope.
    QTemporaryDir dir{QDir(pairDir).filePath(QStringLiteral("run-XXXXXX"))};
    common::update::Folder folder;
};

// The row count of one table, or -1 when the file cannot be opened or the count gives no value.
qint64 rows(const QString &path, const char *table) {
    OpenResult r = Database::open(path);
    const auto n = r ? r.db.count(RecordSource(*tableNamed(QLatin1String(table)))) : std::nullopt;
    return n.value_or(-1);
}

// `work` returns the merged file, or nothing when it failed.
template <class Work> void timed(benchmark::State &state, const char *name, Work work) {
    double total = 0;
    for (auto _ : state) {
        // The copies are made before the clock starts, so only the work is timed.
        UpdateFolder f;
        const auto start = std::chrono::steady_clock::now();
        const QString merged = work(f.folder);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Needed because the benchmarks are registered with UseManualTime; the reported time is
        // this span alone.
        state.SetIterationTime(s);
        total += s;
        // An empty path stops the benchmark at the first failed iteration, without counting its
        // rows.
        if (merged.isEmpty()) {
            state.SkipWithError("failed");
            break;
        }
        // Counted on the merged file after the timed span; each iteration overwrites them, so the
        // last one's counts are kept.
        state.counters["appointments"] = double(rows(merged, "Visite"));
        state.counters["laboratories"] = double(rows(merged, "Labo"));
        state.counters["products"] = double(rows(merged, "Produit"));
    }
    seconds[name] = total / double(state.iterations());
}

// What the program does: the safety copy, the checks and the merge in one
// transaction, the merged file put in place.
void BM_NivorWholeRun(benchmark::State &state) {
    // The source path is returned as the file the counters read once finishUpdate has run; any
    // failed step short-circuits the rest.
    timed(state, "run", [](const common::update::Folder &f) {
        nivor::NoProgress progress;
        const bool ok = common::update::takeSafetyCopy(f).ok && nivor::mergeDatabases(f, progress).committed &&
                        common::update::finishUpdate(f).ok;
        return ok ? f.source() : QString();
    });
}

// The checks and the merge alone.
void BM_NivorMerge(benchmark::State &state) {
    // Without the safety copy and the finishing step; the merged data are read from the target.
    timed(state, "merge", [](const common::update::Folder &f) {
        nivor::NoProgress progress;
        const auto r = nivor::mergeDatabases(f, progress);
        if (!r.committed)
            std::fprintf(stderr, "%s\n", qPrintable(r.error));
        return r.committed ? f.target() : QString();
    });
}

// The floor: the same tables merged by bulk statements in one transaction.
void BM_SqlFloor(benchmark::State &state) {
    timed(state, "floor", [](const common::update::Folder &f) {
        OpenResult r = Database::open(f.target());
        if (!r)
            return QString();
        // Single quotes are doubled so the path stays one SQL literal: a path ending in d'un.mdb
        // is written as d''un.mdb inside the quotes.
        const QByteArray attach = "ATTACH '" + QFile::encodeName(f.source()).replace('\'', "''") + "' AS src";
        // The cache size is set and the source attached before BEGIN, since SQLite refuses ATTACH
        // inside a transaction; a negative cache_size is in KiB, so -65536 asks for 64 MiB. Each
        // INSERT copies only rows whose key is not yet in the target, and the source's
        // cancellations first delete the matching appointments, then are copied themselves.
        const char *const sql[] = {
            "PRAGMA cache_size = -65536",
            attach.constData(),
            "BEGIN IMMEDIATE",
            "INSERT INTO main.\"Labo\" SELECT * FROM src.\"Labo\" s WHERE NOT EXISTS "
            "(SELECT 1 FROM main.\"Labo\" t WHERE t.\"Labo\" = s.\"Labo\")",
            "INSERT INTO main.\"Passage\" SELECT * FROM src.\"Passage\" s WHERE NOT EXISTS "
            "(SELECT 1 FROM main.\"Passage\" t WHERE t.\"Labo\" = s.\"Labo\" AND t.\"Medecin\" = s.\"Medecin\")",
            "INSERT INTO main.\"Visite\" SELECT * FROM src.\"Visite\" s WHERE NOT EXISTS "
            "(SELECT 1 FROM main.\"Visite\" t WHERE t.\"Labo\" = s.\"Labo\" AND t.\"Medecin\" = s.\"Medecin\" "
            "AND t.\"An\" = s.\"An\" AND t.\"Mois\" = s.\"Mois\" AND t.\"Jour\" = s.\"Jour\")",
            "DELETE FROM main.\"Visite\" WHERE rowid IN (SELECT t.rowid FROM src.\"Visite_Tmp\" c "
            "JOIN main.\"Visite\" t ON t.\"Labo\" = c.\"Labo\" AND t.\"Medecin\" = c.\"Medecin\" "
            "AND t.\"An\" = c.\"An\" AND t.\"Mois\" = c.\"Mois\" AND t.\"Jour\" = c.\"Jour\")",
            "INSERT INTO main.\"Visite_Tmp\" (\"Medecin\", \"Labo\", \"Jour\", \"Mois\", \"An\") "
            "SELECT \"Medecin\", \"Labo\", \"Jour\", \"Mois\", \"An\" FROM src.\"Visite_Tmp\" s WHERE NOT EXISTS "
            "(SELECT 1 FROM main.\"Visite_Tmp\" t WHERE t.\"Labo\" = s.\"Labo\" AND t.\"Medecin\" = s.\"Medecin\" "
            "AND t.\"An\" = s.\"An\" AND t.\"Mois\" = s.\"Mois\" AND t.\"Jour\" = s.\"Jour\")",
            "INSERT INTO main.\"Produit\" SELECT * FROM src.\"Produit\" s WHERE NOT EXISTS "
            "(SELECT 1 FROM main.\"Produit\" t WHERE t.\"Labo\" = s.\"Labo\" AND t.\"Produit\" = s.\"Produit\")",
            "INSERT INTO main.\"Etude\" (\"Labo\", \"Medecin\", \"NomEtude\", \"DateDebut\", \"DateFin\", "
            "\"Commentaire\") SELECT \"Labo\", \"Medecin\", \"NomEtude\", \"DateDebut\", \"DateFin\", \"Commentaire\" "
            "FROM src.\"Etude\" s WHERE NOT EXISTS (SELECT 1 FROM main.\"Etude\" t WHERE t.\"Labo\" = s.\"Labo\" "
            "AND t.\"Medecin\" = s.\"Medecin\" AND t.\"NomEtude\" = s.\"NomEtude\")",
            "COMMIT",
        };
        // Statements run in the array's order; the first one failing prints itself with SQLite's
        // message and ends the work with an empty path.
        for (const char *s : sql) {
            char *msg = nullptr;
            if (sqlite3_exec(r.db.handle(), s, nullptr, nullptr, &msg) != SQLITE_OK) {
                std::fprintf(stderr, "%s: %s\n", s, msg ? msg : "?");
                sqlite3_free(msg);
                return QString();
            }
        }
        // Closed before the path is returned, so the row counts are read through a fresh
        // connection.
        r.db.close();
        return f.target();
    });
}

} // namespace

int main(int argc, char **argv) {
    QString scaleText = QStringLiteral("1");
    bench::takeOption(argc, argv, "--dir", &pairDir);
    bench::takeOption(argc, argv, "--scale", &scaleText);
    const bool fresh = bench::takeOption(argc, argv, "--fresh", nullptr);
    benchmark::Initialize(&argc, argv);

    QDir().mkpath(pairDir);
    bench::Scale practice;
    practice.appointments = 200000; // each workstation's
    practice.busyDoctorAppointments = 0; // the merge is timed on ordinary doctors
    // The practice scaled by --scale; its doctor count also sets how many names each UpdateFolder
    // writes.
    const bench::Scale scale = practice.scaled(scaleText.toDouble());
    doctorCount = scale.doctors;
    // Both files are removed and made again together when --fresh is given or either is missing,
    // so a pair is never one old file beside one new.
    if (fresh || !QFileInfo::exists(doctorFile()) || !QFileInfo::exists(secretaryFile())) {
        removeDatabase(doctorFile());
        removeDatabase(secretaryFile());
        QElapsedTimer t;
        t.start();
        QString error;
        if (!bench::generatePair(doctorFile(), secretaryFile(), scale, bench::DefaultSeed, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("Generated the pair in %lld ms\n", t.elapsed());
    }
    // A table that cannot be counted shows as -1; the size is shifted down by 20 bits, so
    // 150,000,000 bytes prints as 143 MB.
    for (const QString &f : {doctorFile(), secretaryFile()})
        std::printf("%s: %lld laboratories, %lld appointments, %lld products, %lld cancellations, %lld studies "
                    "(%lld MB)\n",
                    qPrintable(QFileInfo(f).fileName()), rows(f, "Labo"), rows(f, "Visite"), rows(f, "Produit"),
                    rows(f, "Visite_Tmp"), rows(f, "Etude"), QFileInfo(f).size() >> 20);

    benchmark::RegisterBenchmark("BM_NivorWholeRun", BM_NivorWholeRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_NivorMerge", BM_NivorMerge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_SqlFloor", BM_SqlFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed only when the floor ran with a positive mean, so there is no division by zero; a
    // benchmark left out by a filter has no entry and no line.
    if (seconds.count("floor") && seconds["floor"] > 0) {
        const double floor = seconds["floor"];
        for (const char *k : {"run", "merge"})
            if (seconds.count(k))
                std::printf("%-5s %.2f s = %.2f x the SQL floor (%.2f s)\n", k, seconds[k], seconds[k] / floor, floor);
    }
    return 0;
}
