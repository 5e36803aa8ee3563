// The month agenda of the main window, started on the large practice
// database, from the event to the window repainted: the month list's click
// and the agenda's refresh as the other commands call it, each with a
// doctor of about 20,000 appointments and with the busy doctor of 200,000;
// and the month's model alone (query, absence file, maxima, days). Each
// doctor has an absence file and weekday maxima, as in use. The road's
// measures give the handler alone, the handler with the window repainted,
// and the yardsticks of the same iteration (a bare window of the same size
// repainted, the whole window painted). Works on a copy of the practice
// database. Options:
//   --database=<path>  the practice database (made when missing)
//   --scale=<factor>   size of a file made here (1 = the full practice)
//   --fresh            make it again
#include "bench/BenchDatabase.h"
#include "bench/PaintedRoad.h"
#include "bench/PracticeWindow.h"
#include "common/Dates.h"
#include "common/TextFile.h"
#include "common/WeekdayMaxima.h"
#include "labo/app/Controllers.h"
#include "labo/core/agenda/MonthAgenda.h"
#include "labo/shell/ToolbarController.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/ComboList.h"
#include "platform/widgets/ListBox.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

bench::PracticeWindow *practice = nullptr;
labo::FrmLabo *w = nullptr;
QString ordinary, busy; // doctors: about 20,000 appointments; 200,000
const QDate Today(2020, 6, 15);

QString doctorOf(int64_t range) { return range >= 200000 ? busy : ordinary; }

void selectDoctor(const QString &name) {
    if (w->LstM->text() != name)
        w->LstM->setListIndex(practice->doctorRow(name));
}

// Absence days and maxima for the two doctors, as a practice would have them.
void settleDoctors() {
    int i = 0;
    for (const QString &doctor : {ordinary, busy}) {
        QStringList days;
        for (int a = 2015; a <= 2024; ++a)
            for (int d = 1; d <= 20; ++d)
                days << common::formatDate(QDate(a, 1 + (d * 7 + i) % 12, 1 + (d * 3 + i) % 28));
        common::writeLines(*labo::agenda::absenceFile(w->paths.databaseDir, doctor), days);
        for (int d = 0; d < 7; ++d)
            common::saveWeekdayMaximum(*w->settings, doctor, d, QString::number(d < 5 ? 4 + i % 3 : 0));
        ++i;
    }
}

void BM_AgendaModel(benchmark::State &state) {
    const QString doctor = doctorOf(state.range(0));
    const int month = Today.month() - 1;
    const labo::agenda::Selection selection{doctor, common::MonthNames[month], month, QString::number(Today.year())};
    int appointments = 0;
    for (auto _ : state) {
        const auto a = labo::agenda::computeAgenda(selection, w->base, *w->settings, w->paths.databaseDir);
        appointments = 0;
        for (const auto &day : a.days)
            appointments += day.appointments;
    }
    state.counters["month"] = appointments;
    state.SetLabel("the month's model alone: query, absence file, maxima, days");
}

// Another month each time: the list's click redraws the agenda and sets
// the date box's mask.
void BM_MonthChange(benchmark::State &state) {
    const QString doctor = doctorOf(state.range(0));
    bench::road(state, *w, [&](int) { selectDoctor(doctor); },
                {[&](int i) { w->CboMois()->setListIndex((Today.month() + i) % 12); }});
    state.SetLabel("the month list's click; yardsticks: a bare window repainted, the whole window painted");
}

// The refresh every change to appointments ends with.
void BM_AfficheAgenda(benchmark::State &state) {
    const QString doctor = doctorOf(state.range(0));
    bench::road(
        state, *w,
        [&](int) {
            selectDoctor(doctor);
            w->CboMois()->setListIndex(Today.month() - 1);
        },
        {[&](int) { w->Affiche_Agenda(); }});
    state.SetLabel("Affiche_Agenda; yardsticks: a bare window repainted, the whole window painted");
}

} // namespace

int main(int argc, char **argv) {
    QString databasePath = QStringLiteral(BENCH_DATABASE);
    if (!bench::prepareWindowBench(argc, argv, databasePath))
        return 1;
    QApplication app(argc, argv);
    ordinary = bench::doctorName(0);
    busy = QString::fromUtf8(bench::BusyDoctor);
    bench::PracticeWindow window(databasePath, Today);
    if (!window.ok())
        return 1;
    practice = &window;
    w = &window.window();
    if (window.doctorRow(busy) < 0)
        busy = ordinary; // a practice made without the busy doctor
    settleDoctors();
    selectDoctor(ordinary);
    // The month's days counted from the index that holds them.
    const auto month = common::db::RecordSource(common::db::Table::Visite)
                           .where("Mois", QStringLiteral("%1").arg(Today.month(), 2, 10, QLatin1Char('0')))
                           .where("An", QString::number(Today.year()))
                           .where("Medecin", ordinary + u' ');
    std::printf("month's days: %s\n", qPrintable(w->base.queryPlan(month, {"Jour"})));
    window.controllers().toolbar().Img_Click(3); // the agenda page
    bench::repainted();

    for (int history : {20000, 200000}) {
        benchmark::RegisterBenchmark("BM_AgendaModel", BM_AgendaModel)->Arg(history)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_MonthChange", BM_MonthChange)
            ->Arg(history)->Unit(benchmark::kMillisecond)->Iterations(60);
        benchmark::RegisterBenchmark("BM_AfficheAgenda", BM_AfficheAgenda)
            ->Arg(history)->Unit(benchmark::kMillisecond)->Iterations(60);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
