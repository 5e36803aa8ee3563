// The products page on the large practice database (20,000 products): a
// laboratory selected with the products page shown (its card, its
// appointments with the doctor, its products), and the laboratories
// presenting a product listed with their last visit and next appointment.
// Each iteration times the window's work, painted, and its yardstick one
// after the other: the same rows read by bare prepared statements on the
// same connection. Works on a copy of the practice database (every question
// answered yes). Options:
//   --database=<path>  the practice database (made when missing)
//   --scale=<factor>   size of a file made here (1 = the full practice)
//   --fresh            make it again
#include "bench/BenchDatabase.h"
#include "bench/PracticeWindow.h"
#include "bench/PairedTimes.h"
#include "labo/app/Controllers.h"
#include "labo/window/FrmLabo.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/TabStrip.h"

#include <QApplication>
#include <QHash>
#include <cstdio>
#include <benchmark/benchmark.h>
#include <functional>
#include <sqlite3.h>

using namespace common::db;

namespace {

labo::FrmLabo *w = nullptr;
QStringList laboratories; // two laboratories with products, selected in turn
QString product;          // the product most laboratories have

int rowOf(const QString &laboratory) {
    for (int i = 0; i < w->LstL->count(); ++i)
        if (w->LstL->itemText(i) == laboratory)
            return i;
    return -1;
}

// Reads every row of a statement with its texts bound in order; the first
// column of each.
QStringList readAll(const char *sql, const QStringList &values) {
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v3(w->base.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    for (int i = 0; i < values.size(); ++i) {
        const QByteArray v = values[i].toUtf8();
        sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    QStringList first;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 1; c < sqlite3_column_count(st); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        first << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    return first;
}

// The window's work and its yardstick, the laboratory or product taking
// turns between iterations.
void timed(benchmark::State &state, const std::function<void(int)> &work, const std::function<void(int)> &yardstick) {
    int i = 0, j = 0;
    bench::pairs(
        state, [&](QString *) { work(i++); return true; }, [&](QString *) { yardstick(j++); return true; });
}

void BM_LaboratorySelectionOnProductsPage(benchmark::State &state) {
    timed(
        state,
        [](int i) {
            w->LstL->setListIndex(rowOf(laboratories[i % 2]));
            w->frame[1]->repaint();
        },
        [](int i) {
            const QString laboratory = laboratories[i % 2], doctor = w->LstM->text();
            readAll("SELECT * FROM \"Passage\" WHERE \"Labo\" = ?1 AND \"Medecin\" = ?2", {laboratory, doctor});
            readAll("SELECT * FROM \"Labo\" WHERE \"Labo\" = ?1", {laboratory});
            readAll("SELECT * FROM \"Visite\" WHERE \"Labo\" = ?1 AND \"Medecin\" = ?2", {laboratory, doctor});
            readAll("SELECT * FROM \"Produit\" WHERE \"Labo\" = ?1", {laboratory});
        });
    state.SetLabel(QStringLiteral("%1 products; yardstick: its Passage, Labo, Visite and Produit rows read bare")
                       .arg(w->LstP()->count())
                       .toStdString());
}

void BM_LaboratoriesPresentingAProduct(benchmark::State &state) {
    timed(
        state,
        [](int) {
            w->Labo_Par_Produit(product);
            w->frame[1]->repaint();
        },
        [](int) {
            const QString doctor = w->LstM->text();
            const QStringList presenting = readAll("SELECT * FROM \"Produit\" WHERE \"Produit\" = ?1", {product});
            for (const QString &l : presenting)
                readAll("SELECT * FROM \"Visite\" WHERE \"Labo\" = ?1 AND \"Medecin\" = ?2", {l, doctor});
            readAll("SELECT * FROM \"Produit\" WHERE \"Produit\" = ?1", {product});
        });
    state.SetLabel(QStringLiteral("%1 laboratories; yardstick: the product's rows and their appointments read bare")
                       .arg(w->LstLaPro()->count())
                       .toStdString());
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
    labo::FrmLabo &window = practice.window();
    w = &window;
    window.scaleToScreen(labo::scaling::Screen::fromPixels(1280, 1024));
    window.placeTabPages();

    // The product most laboratories have, and two laboratories having it.
    QHash<QString, QStringList> byProduct;
    if (const auto rows = window.base.select(RecordSource(Table::Produit)))
        for (int r = 0; r < rows->size(); ++r)
            byProduct[rows->text(r, 1)] << rows->text(r, 0);
    for (auto it = byProduct.cbegin(); it != byProduct.cend(); ++it)
        if (it.value().size() > byProduct.value(product).size())
            product = it.key();
    laboratories = byProduct.value(product).mid(0, 2);
    if (laboratories.size() < 2) {
        std::fprintf(stderr, "no product held by two laboratories\n");
        return 1;
    }

    window.LstM->addItem(bench::doctorName(0));
    window.LstM->setListIndex(0);
    window.LstL->setEnabled(true);
    if (const auto rows = window.base.select(RecordSource(Table::Labo)))
        for (int r = 0; r < rows->size(); ++r)
            window.LstL->addItem(rows->text(r, 0));
    window.resize(1280, 1024 - 60);
    window.show();
    app.processEvents();
    // The products page shown, as the user left it.
    for (const QString &l : laboratories)
        window.LstL->setListIndex(rowOf(l));
    window.Ts->select(2);
    app.processEvents();

    benchmark::RegisterBenchmark("BM_LaboratorySelectionOnProductsPage", BM_LaboratorySelectionOnProductsPage)
        ->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
    benchmark::RegisterBenchmark("BM_LaboratoriesPresentingAProduct", BM_LaboratoriesPresentingAProduct)
        ->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
