// The budgets and the search by representative's name on the large practice
// database (2,000 laboratories): each read alone, and each window filled.
// The yardstick is what reading them by walking Data1 costs, the card bound
// to it showing every row. Options:
//   --database=<path>  the practice database (made when missing)
//   --scale=<factor>   size of a file made here (1 = the full practice)
//   --fresh            make it again
#include "labo/app/Controllers.h"
#include "labo/core/laboratories/Budgets.h"
#include "labo/core/laboratories/RepresentativeSearch.h"
#include "labo/laboratories/FrmBudget.h"
#include "labo/laboratories/FrmVM.h"
#include "labo/window/FrmLabo.h"
#include "bench/BenchDatabase.h"
#include "bench/WindowBench.h"
#include "platform/ListBox.h"
#include "platform/RealServices.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace common::db;

namespace {

QString databasePath = QStringLiteral(BENCH_DATABASE);
labo::FrmLabo *w = nullptr;
QString someName; // a representative's name of the database

void BM_WalkData1(benchmark::State &st) {
    int budgets = 0;
    for (auto _ : st) {
        budgets = 0;
        DataControl &d = w->Data1;
        d.open(RecordSource(Table::Labo));
        for (d.moveFirst(); !d.eof(); d.moveNext())
            budgets += !d.text("Budget").isEmpty();
        d.open(RecordSource(Table::Labo).where("Labo", bench::laboName(0)));
    }
    st.SetLabel(QStringLiteral("yardstick: %1 budgets by walking Data1, card bound").arg(budgets).toStdString());
}

void BM_BudgetsQuery(benchmark::State &st) {
    size_t n = 0;
    for (auto _ : st)
        n = labo::laboratories::budgets(w->base)->size();
    st.SetLabel(QStringLiteral("%1 budgets").arg(n).toStdString());
}

void BM_RepresentativesQuery(benchmark::State &st) {
    qsizetype n = 0;
    for (auto _ : st)
        n = labo::laboratories::representatives(w->base)->names.size();
    st.SetLabel(QStringLiteral("%1 names").arg(n).toStdString());
}

void BM_LaboratoryOfRepresentative(benchmark::State &st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(labo::laboratories::laboratoryOfRepresentative(w->base, someName));
}

void BM_BudgetsWindow(benchmark::State &st) {
    int n = 0;
    for (auto _ : st) {
        labo::FrmBudget f(*w);
        f.Form_Activate();
        n = f.LstV->topLevelItemCount();
    }
    st.SetLabel(QStringLiteral("%1 lines, the window built and filled").arg(n).toStdString());
}

void BM_SearchWindow(benchmark::State &st) {
    int n = 0;
    for (auto _ : st) {
        auto *f = new labo::FrmVM(*w, [](int) {});
        f->Form_Load();
        n = f->LstVM->count();
        delete f;
    }
    st.SetLabel(QStringLiteral("%1 names, the window built and filled").arg(n).toStdString());
}

} // namespace

int main(int argc, char **argv) {
    const auto app = bench::windowBenchApplication(argc, argv, databasePath);
    if (!app)
        return 1;
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    const common::Paths paths{dir.path(), dir.path(), dir.path()};
    labo::ModuleState state;
    platform::RealServices services(QStringLiteral("Gestion de la visite médicale"));
    labo::FrmLabo window(state, paths, services.services());
    labo::Controllers controllers(window);
    w = &window;
    if (!window.openData(databasePath)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(databasePath));
        return 1;
    }
    const auto vm = labo::laboratories::representatives(window.base);
    if (!vm || vm->names.isEmpty()) {
        std::fprintf(stderr, "no representative in %s\n", qPrintable(databasePath));
        return 1;
    }
    someName = vm->names.at(vm->names.size() / 2);
    window.Data1.open(RecordSource(Table::Labo).where("Labo", bench::laboName(0)));

    using Run = void (*)(benchmark::State &);
    const std::pair<const char *, Run> runs[] = {
        {"BM_WalkData1", BM_WalkData1},         {"BM_BudgetsQuery", BM_BudgetsQuery},
        {"BM_RepresentativesQuery", BM_RepresentativesQuery},
        {"BM_LaboratoryOfRepresentative", BM_LaboratoryOfRepresentative},
        {"BM_BudgetsWindow", BM_BudgetsWindow}, {"BM_SearchWindow", BM_SearchWindow}};
    for (auto [name, run] : runs)
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    window.closeData();
    return 0;
}
