// The appointments of the main window on the large practice database (a
// doctor with about 20,000 appointments): the booking from "Fixer
// rendez-vous" to the refreshed lists, the lists of a doctor change, and the
// yearly count. Works on a copy of the practice database. Options:
//   --database=<path>  the practice database (made when missing)
//   --scale=<factor>   size of a file made here (1 = the full practice)
//   --fresh            make it again
#include "labo/app/Controllers.h"
#include "bench/BenchDatabase.h"
#include "bench/WindowBench.h"
#include "platform/ComboList.h"
#include "common/Dates.h"
#include "labo/window/FrmLabo.h"
#include "platform/ListBox.h"
#include "platform/MaskedBox.h"
#include "labo/agenda/AppointmentsController.h"
#include "common/db/DatabaseFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace common::db;

namespace {

// Every question answered yes, every message taken.
struct Answering : platform::Prompts {
    void message(const QString &, platform::MsgKind, const QString &) override {}
    bool question(const QString &, const QString &, bool, platform::MsgKind) override { return true; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> openFile(const QString &, const QString &, const QString &) override { return {}; }
    int balloon(QWidget *, const QString &, platform::BalloonMode, const platform::BalloonStyle &) override {
        return 1;
    }
    QString defaultTitle() const override { return QStringLiteral("Gestion de la visite médicale"); }
};

struct FixedClock : platform::Clock {
    QDate today() const override { return QDate(2026, 6, 15); }
};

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
    const auto app = bench::windowBenchApplication(argc, argv, databasePath);
    if (!app)
        return 1;
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("Labo.mdb"));
    if (!copyDatabase(databasePath, copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(databasePath));
        return 1;
    }

    Answering prompts;
    platform::RealLauncher launcher;
    FixedClock clock;
    platform::SystemDateStyle dateStyle;
    labo::ModuleState state;
    state.SansConfirmation = 0; // the question and the reminder, answered at once
    state.EnregistreHeureRV = 0;
    common::Paths paths;
    paths.programDir = paths.databaseDir = dir.path();
    labo::FrmLabo window(state, paths, {&prompts, &launcher, &clock, &dateStyle});
    labo::Controllers handlers(window);
    w = &window;
    controllers = &handlers;
    if (!window.openData(copy)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(copy));
        return 1;
    }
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
    window.closeData();
    return 0;
}
