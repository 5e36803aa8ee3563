// The month agenda on the large synthetic practice database: the month's
// model alone (query, absence file, maxima, days), the whole redraw of the
// main window's grid, the redraw with its painting, and the redraw when the
// doctor or the month changes. Each doctor has an absence file and maxima in
// a per-user settings file, as in use.
// Options before Google Benchmark's own:
//   --database=<path>  the practice database (made when missing)
//   --scale=<factor>   size of a database made here (1 = the full practice)
//   --fresh            make it again
#include "labo/app/Controllers.h"
#include "labo/agenda/AgendaController.h"
#include "labo/core/agenda/MonthAgenda.h"
#include "bench/BenchDatabase.h"
#include "platform/RealServices.h"
#include "platform/ComboList.h"
#include "platform/Controls.h"
#include "common/Dates.h"
#include "labo/window/FrmLabo.h"
#include "platform/Grid.h"
#include "platform/ListBox.h"
#include "common/SettingsStore.h"
#include "platform/TabStrip.h"
#include "common/TextFile.h"
#include "common/db/DataControl.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

QString databasePath = QStringLiteral(BENCH_DATABASE);
constexpr int Doctors = 8; // the doctors the benchmarks go through
const QString Annee = QStringLiteral("2020");
const int Mois = 2; // Mars

common::Paths paths;
std::unique_ptr<common::FileSettingsStore> store;
labo::FrmLabo *window = nullptr;

// Absence days and maxima for each doctor, as a practice would have them.
void settleDoctors() {
    for (int i = 0; i < Doctors; ++i) {
        const QString medecin = bench::doctorName(i);
        QStringList jours;
        for (int a = 2015; a <= 2024; ++a)
            for (int d = 1; d <= 20; ++d)
                jours << common::formatDate(QDate(a, 1 + (d * 7 + i) % 12, 1 + (d * 3 + i) % 28));
        common::writeLines(*labo::agenda::absenceFile(paths.databaseDir, medecin), jours);
        for (int d = 0; d < 7; ++d)
            common::saveWeekdayMaximum(*store, medecin, d, QString::number(d < 5 ? 4 + i % 3 : 0));
    }
}

int doctorIndex(int i) {
    const QString name = bench::doctorName(i % Doctors);
    for (int r = 0; r < window->LstM->count(); ++r)
        if (window->LstM->itemText(r) == name)
            return r;
    return -1;
}

void BM_AgendaModel(benchmark::State &state) {
    common::db::DataControl data2(window->base);
    const labo::agenda::Selection choix{bench::doctorName(0), common::NomsMois[Mois], Mois, Annee};
    int days = 0, appointments = 0;
    for (auto _ : state) {
        const auto a = labo::agenda::computeAgenda(choix, data2, *store, paths.databaseDir);
        days = int(a.days.size());
        appointments = data2.recordCount();
    }
    state.SetLabel(QStringLiteral("%1 days, %2 appointments").arg(days).arg(appointments).toStdString());
}

void BM_AfficheAgenda(benchmark::State &state) {
    window->LstM->setListIndex(doctorIndex(0));
    window->CboMois->setListIndex(Mois);
    const bool paint = state.range(0);
    for (auto _ : state) {
        window->Affiche_Agenda();
        if (paint)
            window->FG->viewport()->repaint();
    }
    state.SetLabel(paint ? "model, grid and painting" : "model and grid");
}

void BM_DoctorChange(benchmark::State &state) {
    window->CboMois->setListIndex(Mois);
    int i = 0;
    const bool entiere = state.range(0);
    for (auto _ : state) {
        if (entiere) {
            window->LstM->setListIndex(doctorIndex(++i)); // the doctors list's click
        } else {
            window->LstM->selectQuietly(doctorIndex(++i));
            window->Affiche_Agenda();
        }
        window->FG->viewport()->repaint();
    }
    state.SetLabel(entiere ? "another doctor each time: the whole doctor selection, painted"
                           : "another doctor each time: the agenda's part, painted");
}

void BM_MonthChange(benchmark::State &state) {
    window->LstM->setListIndex(doctorIndex(0));
    int i = 0;
    for (auto _ : state) {
        window->CboMois->setListIndex(++i % 12); // the list's click: redraw and date mask
        window->FG->viewport()->repaint();
    }
    state.SetLabel("the month list's click, painted");
}

} // namespace

int main(int argc, char **argv) {
    if (!bench::practiceDatabase(argc, argv, databasePath))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    for (const char *d : {"prog", "base", "config"})
        QDir(dir.path()).mkpath(QString::fromLatin1(d));
    paths = {QDir(dir.path()).filePath("prog"), QDir(dir.path()).filePath("base"),
             QDir(dir.path()).filePath("config")};
    store = std::make_unique<common::FileSettingsStore>(paths.configHome);
    settleDoctors();

    labo::ModuleState state;
    platform::RealServices services(QStringLiteral("Gestion de la visite médicale"));
    labo::FrmLabo w(state, paths, services.services());
    labo::Controllers controllers(w);
    window = &w;
    w.settings = store.get();
    w.scaleToScreen(labo::scaling::Screen::fromPixels(1280, 1024));
    if (!w.openData(databasePath)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(databasePath));
        return 1;
    }
    for (const QString &m : common::NomsMois)
        w.CboMois->addItem(m);
    w.CboAn->addItem(Annee);
    w.CboAn->setListIndex(0);
    for (int i = 0; i < Doctors; ++i)
        w.LstM->addItem(bench::doctorName(i));
    w.frame[2]->show();
    w.Ts->show();
    w.show();
    app.processEvents();

    // The agenda's two queries and the index each one takes.
    using common::db::RecordSource;
    using common::db::Table;
    const QString medecin = bench::doctorName(0) + u' ';
    const RecordSource mois = RecordSource(Table::Visite)
                                  .where("Mois", QStringLiteral("03"))
                                  .where("An", Annee)
                                  .where("Medecin", medecin);
    std::printf("month: %s\nday:   %s\n", qPrintable(w.base.queryPlan(mois)),
                qPrintable(w.base.queryPlan(mois.where("Jour", QStringLiteral("05")))));

    benchmark::RegisterBenchmark("BM_AgendaModel", BM_AgendaModel)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_AfficheAgenda", BM_AfficheAgenda)
        ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_DoctorChange", BM_DoctorChange)
        ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_MonthChange", BM_MonthChange)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    w.closeData();
    return 0;
}
