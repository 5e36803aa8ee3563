// The printed recap of a month of 200 appointments, to PDF through Qt's
// printer as the main program prints it, against the same text drawn line by
// line on a bare QPdfWriter (the yardstick), timed in pairs in the same run.
#include "bench/PairedTimes.h"
#include "labo/core/absences/MonthAppointments.h"
#include "labo/core/absences/Recap.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The temporary folder both PDFs are written into, set by main before any benchmark is registered;
// each run overwrites the previous files.
QString folder;
// The month both sides draw, rebuilt by makeMonth before the pairs, so printed and bare read
// exactly the same lines.
labo::absences::MonthRecap recap;

void makeMonth(int count) {
    recap = {QStringLiteral("DR LEFÈVRE"), QStringLiteral("Décembre"), QStringLiteral("2024"), {},
             labo::absences::printedOn(QStringLiteral("16/12/2024"), QStringLiteral("10:30"))};
    // Days spread evenly over 01 to 31 with 1 + i * 31 / count: with 200 lines, i = 0 gives 01 and
    // i = 199 gives 1 + 6169 / 200 = 31, about six or seven lines per day.
    for (int i = 0; i < count; ++i)
        recap.lines << labo::absences::monthLine(QStringLiteral("%1").arg(1 + i * 31 / count, 2, 10, QLatin1Char('0')),
                                                 QStringLiteral("LABORATOIRE %1").arg(i, 3, 10, QLatin1Char('0')));
}

bool printed(QString *error) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir(folder).filePath(QStringLiteral("recap.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    *error = QStringLiteral("the recap could not be printed");
    return labo::absences::printRecap(printer, recap);
}

// The same texts, in the same fonts, one line under the other.
bool bare(QString *error) {
    QPdfWriter pdf(QDir(folder).filePath(QStringLiteral("bare.pdf")));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    QPainter p;
    *error = QStringLiteral("the bare PDF could not be written");
    if (!p.begin(&pdf))
        return false;
    QFont title(QStringLiteral("Arial"), 14, QFont::Bold), text(QStringLiteral("Arial"), 10);
    // Measured against the writer itself, so the line height is in the writer's device units, the
    // same units as pdf.width() and pdf.height().
    const double h = QFontMetricsF(text, &pdf).lineSpacing();
    double y = 3 * h;
    p.setFont(title);
    p.drawText(QPointF(pdf.width() / 3.0, y), QStringLiteral("RECAPITULATIF des RENDEZ-VOUS"));
    p.setFont(text);
    y += 4 * h;
    p.drawText(QPointF(h, y), recap.doctor + QStringLiteral("   -   mois de ") + recap.month);
    for (const QString &l : recap.lines) {
        y += h;
        // A line that would fall below the page starts a new page one line from its top; the title
        // and header appear only on the first page.
        if (y > pdf.height()) {
            pdf.newPage();
            y = h;
        }
        p.drawText(QPointF(pdf.width() / 4.0, y), l);
    }
    // The printing date goes at the foot of whichever page is current, so only the last page
    // carries it.
    p.drawText(QPointF(h, pdf.height() - h), recap.printedOn);
    return p.end();
}

void BM_RecapAgainstBarePdfWriter(benchmark::State &state) {
    // Built before the pairs run, from the benchmark's argument (200 as registered).
    makeMonth(int(state.range(0)));
    bench::pairs(state, printed, bare);
    state.SetLabel(QStringLiteral("%1 appointments; yardstick: the same text on a bare QPdfWriter")
                       .arg(recap.lines.size())
                       .toStdString());
}

} // namespace

int main(int argc, char **argv) {
    // Must be set before QApplication is constructed, because the platform plugin is chosen then;
    // a platform already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Lives until main returns, so the folder exists for every run and is removed at exit.
    QTemporaryDir dir;
    folder = dir.path();
    benchmark::RegisterBenchmark("BM_RecapAgainstBarePdfWriter", BM_RecapAgainstBarePdfWriter)
        ->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(30);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
