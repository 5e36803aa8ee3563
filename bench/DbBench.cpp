// Benchmarks of the database layer on a large synthetic practice database:
// every query shape the programs use, the data controls, and the file
// operations. Options before Google Benchmark's own:
//   --database=<path>  the file to use (made when missing)
//   --scale=<factor>   size of a file made here (1 = the full practice)
//   --fresh            make the file again
#include "bench/BenchDatabase.h"
#include "common/db/DataControl.h"
#include "common/db/DatabaseFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace common::db;

namespace {

// Starts as the build's BENCH_DATABASE path; practiceDatabase in main may replace it from
// "--database=", and BM_Open and BM_CopyDatabase then read it.
QString databasePath = QStringLiteral(BENCH_DATABASE);
// Shared by every benchmark; it is only usable once main assigns the opened database, before any
// benchmark runs.
Database db;

// Real values for each query shape: tested columns taken from existing rows,
// passed the way the programs do (any letter case, a trailing blank).
struct Shape {
    // Suffix of the registered name, "BM_Query/" plus this.
    const char *name;
    Table table;
    // Columns tested with where, in this order; empty means the whole table with no filter.
    std::vector<const char *> columns;
};

// Registration passes addresses of these entries to queryShape, which works because the array
// lives for the whole program.
const Shape shapes[] = {
    {"Labo/Labo", Table::Labo, {"Labo"}},
    {"Labo/Nom", Table::Labo, {"Nom"}},
    {"Passage/Labo,Medecin", Table::Passage, {"Labo", "Medecin"}},
    {"Passage/Labo", Table::Passage, {"Labo"}},
    {"Passage/Medecin", Table::Passage, {"Medecin"}},
    {"Visite/Labo,Medecin", Table::Visite, {"Labo", "Medecin"}},
    {"Visite/Labo", Table::Visite, {"Labo"}},
    {"Visite/Medecin", Table::Visite, {"Medecin"}},
    {"Visite/Mois,An,Medecin", Table::Visite, {"Mois", "An", "Medecin"}},
    {"Visite/Jour,Mois,An,Labo,Medecin", Table::Visite, {"Jour", "Mois", "An", "Labo", "Medecin"}},
    {"Visite/Medecin,Jour,Mois,An", Table::Visite, {"Medecin", "Jour", "Mois", "An"}},
    {"Visite/Labo,Jour,Mois,An", Table::Visite, {"Labo", "Jour", "Mois", "An"}},
    {"Visite/An,Medecin", Table::Visite, {"An", "Medecin"}},
    {"Produit/Labo", Table::Produit, {"Labo"}},
    {"Produit/Produit", Table::Produit, {"Produit"}},
    {"Produit/Produit,Labo", Table::Produit, {"Produit", "Labo"}},
    {"Etude/Labo", Table::Etude, {"Labo"}},
    {"Etude/Labo,Medecin", Table::Etude, {"Labo", "Medecin"}},
    {"Etude/Medecin", Table::Etude, {"Medecin"}},
    {"Etude/Index", Table::Etude, {"Index"}},
    {"Visite_Tmp/(whole table)", Table::Visite_Tmp, {}},
};

// Returns up to about 513 filters, none when the table is empty or unreadable; e.g. 2000 rows give
// step 3, so rows 0, 3, …, 1998, which is 667 filters.
std::vector<RecordSource> sourcesFor(const Shape &shape) {
    // A spread of rows: every n-th row of the table.
    const auto rows = db.select(RecordSource(shape.table));
    std::vector<RecordSource> out;
    if (!rows || rows->empty())
        return out;
    // Integer division: below 1024 rows the step is 1 and every row becomes a filter.
    const int step = std::max(1, rows->size() / 512);
    for (int r = 0; r < rows->size(); r += step) {
        RecordSource s(shape.table);
        for (const char *c : shape.columns) {
            const int p = tableDef(shape.table).position(QLatin1String(c));
            QString v = rows->text(r, p);
            // Only text columns are altered: odd rows are lower-cased, and every one gets a
            // trailing blank, so "DUPONT" becomes "dupont " on row 1.
            if (tableDef(shape.table).kind(p) == Kind::Text)
                v = (r % 2 ? v.toLower() : v) + QLatin1Char(' ');
            s = s.where(QLatin1String(c), v);
        }
        out.push_back(s);
        // A whole-table shape needs a single unfiltered source, so one is enough.
        if (shape.columns.empty())
            break;
    }
    return out;
}

void queryShape(benchmark::State &state, const Shape *shape) {
    // Built before the timed loop, so reading and sampling the table is not counted.
    const std::vector<RecordSource> sources = sourcesFor(*shape);
    if (sources.empty()) {
        state.SkipWithError("no rows");
        return;
    }
    size_t i = 0;
    long long rows = 0;
    for (auto _ : state) {
        // Cycles through the filters so successive iterations query different values.
        const auto r = db.select(sources[i++ % sources.size()]);
        rows += r->size();
        benchmark::DoNotOptimize(r);
    }
    // Average rows returned per timed query, shown beside the time.
    state.counters["rows/query"] = benchmark::Counter(double(rows) / double(state.iterations()));
}

// The card: point Data1 at a laboratory with its thirteen bound fields.
void BM_SelectLaboratoryCard(benchmark::State &state) {
    // The thirteen fields are bound once, outside the loop, so each iteration measures only the
    // open and the filling of the bound fields.
    DataControl data1(db);
    std::vector<std::unique_ptr<BoundField>> card;
    for (const char *c : {"Labo", "Nom", "Tel", "TelP", "CommuneVM", "Adresse", "Laboratoire", "Url", "Email", "Mdp",
                          "Budget", "Enfant", "Marie"})
        card.push_back(std::make_unique<BoundField>(data1, QLatin1String(c)));
    int i = 0;
    for (auto _ : state)
        data1.open(RecordSource(Table::Labo).where("Labo", bench::laboratoryName(i++ % 2000)));
}

// Typing in the card, then selecting the next laboratory: one write-back.
void BM_CardWriteBack(benchmark::State &state) {
    DataControl data1(db);
    BoundField name(data1, "Nom");
    int i = 0;
    // The lambda returns false so the transaction is rolled back and the file keeps its rows
    // between runs.
    db.transaction([&] { // keeps the benchmark from rewriting the file for real
        for (auto _ : state) {
            data1.open(RecordSource(Table::Labo).where("Labo", bench::laboratoryName(i++ % 2000)));
            // The edit pending here is what the next open writes back before moving to another
            // laboratory.
            name.setText(QStringLiteral("Nom %1").arg(i));
        }
        // Closed inside the transaction, so whatever the last edit left is settled before the
        // rollback.
        data1.close();
        return false;
    });
}

// The update program's walk over a whole table.
void BM_WalkWholeVisite(benchmark::State &state) {
    for (auto _ : state) {
        // The control is built and refreshed inside the loop, so loading the whole table is timed
        // with the walk.
        DataControl data(db, RecordSource(Table::Visite));
        data.refresh();
        long long n = 0;
        for (data.moveFirst(); !data.eof(); data.moveNext())
            n += data.text(1).size();
        benchmark::DoNotOptimize(n);
        // Overwritten each iteration; the reported value is the last walk's count.
        state.counters["rows"] = data.recordCount();
    }
    state.SetLabel("Data control on the whole table, read and walked");
}

void BM_AddAppointments(benchmark::State &state) {
    for (auto _ : state) {
        // Returning false rolls back the 1000 rows, so every iteration starts from the same table.
        db.transaction([&] {
            for (int i = 0; i < 1000; ++i)
                db.insert(Table::Visite, {{"Medecin", QStringLiteral("DR BENCH")}, {"Labo", bench::laboratoryName(i)},
                                          {"Jour", QStringLiteral("01")}, {"Mois", QStringLiteral("01")},
                                          {"An", QStringLiteral("2030")}});
            return false;
        });
    }
    state.SetLabel("1000 rows in one transaction (rolled back)");
}

void BM_Open(benchmark::State &state) {
    for (auto _ : state) {
        // Times a full open of the file, with the result kept alive so the call is not optimised
        // away.
        OpenResult r = Database::open(databasePath);
        benchmark::DoNotOptimize(r);
    }
}

void BM_Verify(benchmark::State &state) {
    for (auto _ : state)
        if (!db.verify(state.range(0) ? Check::Full : Check::Quick))
            state.SkipWithError("verify failed");
    state.SetLabel(state.range(0) ? "integrity_check" : "quick_check");
}

void BM_CopyDatabase(benchmark::State &state) {
    QTemporaryDir dir;
    // Every iteration writes the same target in a temporary directory removed when the benchmark
    // ends.
    const QString to = QDir(dir.path()).filePath(QStringLiteral("Copie de Labo.mdb"));
    for (auto _ : state)
        if (!(state.range(0) ? compactDatabase(databasePath, to) : copyDatabase(databasePath, to)))
            state.SkipWithError("copy failed");
    state.SetLabel(state.range(0) ? "VACUUM INTO, synced, renamed" : "backup API, synced, renamed");
}

} // namespace

int main(int argc, char **argv) {
    // Runs before benchmark::Initialize so "--database", "--scale" and "--fresh" are removed
    // before Google Benchmark parses the rest.
    if (!bench::practiceDatabase(argc, argv, databasePath))
        return 1;
    benchmark::Initialize(&argc, argv);
    OpenResult r = Database::open(databasePath);
    if (!r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.message));
        return 1;
    }
    // Assigned before any benchmark is registered or run, as all of them use db.
    db = r.db;

    for (const Shape &s : shapes)
        benchmark::RegisterBenchmark((std::string("BM_Query/") + s.name).c_str(), queryShape, &s)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_SelectLaboratoryCard", BM_SelectLaboratoryCard)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CardWriteBack", BM_CardWriteBack)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_AddAppointments", BM_AddAppointments)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Open", BM_Open)->Unit(benchmark::kMicrosecond);
    // Fixed small iteration counts here and below keep slow whole-file operations from running
    // many times.
    benchmark::RegisterBenchmark("BM_WalkWholeVisite", BM_WalkWholeVisite)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_Verify", BM_Verify)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("BM_CopyDatabase", BM_CopyDatabase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed only after every benchmark has finished with the shared connection.
    db.close();
    return 0;
}
