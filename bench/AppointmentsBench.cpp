// The appointments of the main window on the large practice database (a
// doctor with about 20,000 appointments): the booking from "Fixer
// rendez-vous" to the refreshed lists, the lists of a doctor change, and the
// yearly count. Works on a copy of the practice database. Options:
//   --database=<path>  the practice database (made when missing)
//   --scale=<factor>   size of a file made here (1 = the full practice)
//   --fresh            make it again
#include "labo/app/Controllers.h"
#include "bench/BenchDatabase.h"
#include "bench/PracticeWindow.h"
#include "platform/ComboList.h"
#include "common/Dates.h"
#include "labo/window/FrmLabo.h"
#include "platform/ListBox.h"
#include "platform/MaskedBox.h"
#include "labo/agenda/AppointmentsController.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace common::db;

namespace {

labo::FrmLabo *w = nullptr;
labo::Controllers *controllers = nullptr;
QString laboName; // a laboratory with a Passage row for doctor 0

void selectDoctor(int i) {
    w->LstM->setListIndex(i);
    w->Data3.open(RecordSource(Table::Passage).where("Labo", laboName).where("Medecin", w->LstM->text()));
}

void BM_Booking(benchmark::State &st) {
    labo::AppointmentsController &c = controllers->appointments();
    selectDoctor(0);
    w->CboMois->setListIndex(2);
    w->CboAn->setListIndex(w->CboAn->count() - 1); // a year without appointments yet
    const RecordSource booked = RecordSource(Table::Visite)
                                    .where("Labo", laboName)
                                    .where("Medecin", w->LstM->text())
                                    .where("An", w->CboAn->text());
    for (auto _ : st) {
        c.CmdRV_Click();
        w->MEB->setText(QStringLiteral("16"));
        c.CmdE_Click();
        st.PauseTiming();
        if (w->base.count(booked).value_or(0) != 1)
            st.SkipWithError("not booked");
        w->base.remove(booked);
        st.ResumeTiming();
    }
    st.counters["history"] = w->LstH->count();
}

void BM_DoctorChange(benchmark::State &st) {
    int i = 0;
    // The doctors list's selection runs the refreshes itself, in its order.
    for (auto _ : st)
        selectDoctor(i++ % 2);
    st.counters["history"] = w->LstH->count();
}

void BM_YearlyCount(benchmark::State &st) {
    selectDoctor(0);
    w->CboAn->setListIndex(5);
    for (auto _ : st)
        w->CompteRV_annuel();
}

} // namespace

int main(int argc, char **argv) {
    QString databasePath = QStringLiteral(BENCH_DATABASE);
    if (!bench::prepareWindowBench(argc, argv, databasePath))
        return 1;
    QApplication app(argc, argv);
    bench::PracticeWindow practice(databasePath, QDate(2026, 6, 15));
    if (!practice.ok())
        return 1;
    practice.state.SansConfirmation = 0; // the question and the reminder, answered at once
    practice.state.EnregistreHeureRV = 0;
    labo::FrmLabo &window = practice.window();
    w = &window;
    controllers = &practice.controllers();
    window.LstM->addItem(bench::doctorName(0));
    window.LstM->addItem(bench::doctorName(1));
    laboName = bench::laboName(0);
    window.LstL->addItem(laboName);
    window.LstL->setListIndex(0);
    window.CboMois->addItems(QStringList(common::NomsMois.begin(), common::NomsMois.end()));
    for (int y = 2015; y <= 2026; ++y)
        window.CboAn->addItem(QString::number(y));

    benchmark::RegisterBenchmark("BM_Booking", BM_Booking)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);
    benchmark::RegisterBenchmark("BM_DoctorChange", BM_DoctorChange)
        ->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);
    benchmark::RegisterBenchmark("BM_YearlyCount", BM_YearlyCount)
        ->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
