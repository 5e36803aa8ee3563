// The budgets window and the search by representative's name on the large
// practice database (2,000 laboratories), each built and filled from its one
// ordered query. The yardstick, timed in the same iterations, is reading the
// same column by walking Data1 over the whole table, the card bound to it
// showing every row. Options:
//   --database=<path>  the practice database (made when missing)
//   --scale=<factor>   size of a file made here (1 = the full practice)
//   --fresh            make it again
#include "bench/BenchDatabase.h"
#include "bench/PairedTimes.h"
#include "bench/PracticeWindow.h"
#include "labo/laboratories/FrmBudget.h"
#include "labo/laboratories/FrmVM.h"
#include "platform/widgets/ListBox.h"

#include <QApplication>
#include <QTreeWidget>

using namespace common::db;

namespace {

labo::FrmLabo *w = nullptr;

// The Data1 walk, back on the card's laboratory after.
int walkData1(const char *column) {
    int n = 0;
    DataControl &d = w->Data1;
    d.open(RecordSource(Table::Labo));
    for (d.moveFirst(); !d.eof(); d.moveNext())
        n += !d.text(column).isEmpty();
    d.open(RecordSource(Table::Labo).where("Labo", bench::laboratoryName(0)));
    return n;
}

void BM_Budgets(benchmark::State &state) {
    int lines = 0;
    bench::pairs(
        state,
        [&](QString *) {
            labo::FrmBudget f(*w);
            f.Form_Activate();
            lines = f.LstV->topLevelItemCount();
            return true;
        },
        [](QString *) { return walkData1("Budget") >= 0; });
    state.SetLabel(QStringLiteral("%1 budgets listed; yardstick: walking Data1").arg(lines).toStdString());
}

void BM_SearchByName(benchmark::State &state) {
    int names = 0;
    bench::pairs(
        state,
        [&](QString *) {
            labo::FrmVM f(*w, [](int) {});
            f.Form_Load();
            names = f.LstVM->count();
            return true;
        },
        [](QString *) { return walkData1("Nom") >= 0; });
    state.SetLabel(QStringLiteral("%1 names listed; yardstick: walking Data1").arg(names).toStdString());
}

} // namespace

int main(int argc, char **argv) {
    QString databasePath = QStringLiteral(BENCH_DATABASE);
    if (!bench::prepareWindowBench(argc, argv, databasePath))
        return 1;
    QApplication app(argc, argv);
    bench::PracticeWindow practice(databasePath, QDate(2020, 6, 15));
    if (!practice.ok())
        return 1;
    w = &practice.window();
    w->Data1.open(RecordSource(Table::Labo).where("Labo", bench::laboratoryName(0))); // a card shown

    benchmark::RegisterBenchmark("BM_Budgets", BM_Budgets)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
    benchmark::RegisterBenchmark("BM_SearchByName", BM_SearchByName)
        ->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
