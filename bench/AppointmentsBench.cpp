// The appointments' road on the main window, started on the large practice
// database, from the event to the window repainted: a doctor change and a
// booking ("Fixer rendez-vous", the day typed, "Enregistrer"), each with a
// doctor of about 20,000 past appointments and with the busy doctor of
// 200,000. Each measure gives the handlers alone, the handlers with the
// window repainted after each event, and the yardsticks of the same
// iteration: a bare window of the same size repainted, and the whole window
// painted once. Works on a copy of the practice database. Options:
//   --database=<path>  the practice database (made when missing)
//   --scale=<factor>   size of a file made here (1 = the full practice)
//   --fresh            make it again
#include "bench/BenchDatabase.h"
#include "bench/PaintedRoad.h"
#include "bench/PracticeWindow.h"
#include "labo/agenda/AppointmentsController.h"
#include "labo/app/Controllers.h"
#include "labo/shell/ToolbarController.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/ComboList.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MaskedBox.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace common::db;

namespace {

bench::PracticeWindow *practice = nullptr;
labo::FrmLabo *w = nullptr;
QString ordinary, other, busy; // doctors: about 20,000 past appointments each; 200,000
QString laboratoryName;               // visits allowed with all three

QString doctorOf(int64_t range) { return range >= 200000 ? busy : ordinary; }

void selectDoctor(const QString &name) { w->LstM->setListIndex(practice->doctorRow(name)); }

// Another doctor each time: the one measured comes after one of the others.
void BM_DoctorChange(benchmark::State &state) {
    const QString target = doctorOf(state.range(0));
    bench::road(state, *w, [&](int) { selectDoctor(target == ordinary ? other : ordinary); },
                {[&](int) { selectDoctor(target); }});
    state.counters["history"] = w->LstH->count();
    state.SetLabel("the doctors list's click; yardsticks: a bare window repainted, the whole window painted");
}

// A past day of the year shown, so that the line joins the history.
void BM_Booking(benchmark::State &state) {
    const QString doctor = doctorOf(state.range(0));
    labo::AppointmentsController &c = practice->controllers().appointments();
    const RecordSource booked =
        RecordSource(Table::Visite).where("Labo", laboratoryName).where("Medecin", doctor).where("An", w->CboAn()->text()).where(
            "Mois", QStringLiteral("03")).where("Jour", QStringLiteral("16"));
    bool failed = false;
    bench::road(
        state, *w,
        [&](int i) {
            if (i > 0 && w->base.count(booked).value_or(0) != 1)
                failed = true;
            w->base.remove(booked);
            if (w->LstM->text() != doctor)
                selectDoctor(doctor);
            w->Affiche_RV_Jour_et_Historique(); // the lists as the database now holds them
        },
        {[&](int) { c.CmdRV_Click(); },
         [&](int) {
             w->MEB()->setText(QStringLiteral("16"));
             c.CmdE_Click();
         }});
    if (failed)
        state.SkipWithError("not booked");
    w->base.remove(booked);
    state.counters["history"] = w->LstH->count();
    state.SetLabel("\"Fixer rendez-vous\", then the day typed and \"Enregistrer\"; yardsticks: a bare window "
                   "repainted, the whole window painted");
}

// The first laboratory whose representative may visit all three doctors
// and did not miss his last appointment.
QString welcomeLaboratory() {
    for (int i = 0; i < w->LstL->count(); ++i) {
        const QString laboratory = w->LstL->itemText(i);
        bool ok = true;
        for (const QString &d : {ordinary, other, busy}) {
            const auto rows = w->base.select(RecordSource(Table::Passage).where("Labo", laboratory).where("Medecin", d));
            ok = ok && rows && rows->size() == 1 && rows->text(0, 2) != QLatin1String("0") && rows->integer(0, 3) == 0;
        }
        if (ok)
            return laboratory;
    }
    return {};
}

} // namespace

int main(int argc, char **argv) {
    QString databasePath = QStringLiteral(BENCH_DATABASE);
    if (!bench::prepareWindowBench(argc, argv, databasePath))
        return 1;
    QApplication app(argc, argv);
    ordinary = bench::doctorName(0);
    other = bench::doctorName(1);
    busy = QString::fromUtf8(bench::BusyDoctor);
    bench::PracticeWindow window(databasePath, QDate(2026, 6, 15));
    if (!window.ok())
        return 1;
    practice = &window;
    w = &window.window();
    if (window.doctorRow(other) < 0)
        other = ordinary; // a tiny practice of one doctor
    window.state.SansConfirmation = 0; // the question and the reminder, answered at once
    window.state.EnregistreHeureRV = 0;
    selectDoctor(ordinary);
    laboratoryName = welcomeLaboratory();
    if (laboratoryName.isEmpty()) {
        std::fprintf(stderr, "no laboratory may visit the three doctors\n");
        return 1;
    }
    w->LstL->setListIndex(window.laboratoryRow(laboratoryName));
    window.controllers().toolbar().Img_Click(3); // the agenda page, where the booking is
    w->CboMois()->setListIndex(2);               // Mars
    bench::repainted();

    for (int history : {20000, 200000}) {
        benchmark::RegisterBenchmark("BM_DoctorChange", BM_DoctorChange)
            ->Arg(history)->Unit(benchmark::kMillisecond)->Iterations(15);
        benchmark::RegisterBenchmark("BM_Booking", BM_Booking)
            ->Arg(history)->Unit(benchmark::kMillisecond)->Iterations(15);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
