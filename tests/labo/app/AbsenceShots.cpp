// Writes, for review, the absence days window (its two views), the month's
// appointments window, and the printed recap of a month long enough for two
// pages: "recap.pdf" through Qt's printer, and each page as a PNG picture
// drawn by the same code on an image. Into the folder given as argument (the
// build's "screenshots" folder by default).
#include "labo/absences/FrmDate.h"
#include "labo/absences/FrmRVMois.h"
#include "labo/core/absences/MonthAppointments.h"
#include "labo/core/absences/Recap.h"
#include "common/Dates.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MaskedBox.h"
#include "platform/widgets/RealServices.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// main stores five absence dates for the doctor in a temporary folder and drives FrmDate through
// two states, then fills FrmRVMois with a generated December. It builds a MonthRecap from that
// window's lines and hands it to recap. save shows a widget and lets pending events run before
// grabbing it, so the picture holds the finished layout. Each written path is printed on standard
// output, and main returns 1 at the first failed write.
const QString Medecin = QStringLiteral("DR LEFÈVRE");

// Returns false, with a message on standard error, when the PNG cannot be written.
bool save(QWidget &w, const QString &out, const QString &name) {
    w.show();
    QApplication::processEvents();
    const QString file = QDir(out).filePath(name);
    if (!w.grab().save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

// A busy December: three to five laboratories a working day.
QStringList december() {
    // Names are picked by (d * 5 + k * 7) % 12. For 2 December, k runs from 0 to 4 (3 + 2 % 3 = 5
    // entries) and picks indices 10, 5, 0, 7 and 2.
    const char *laboratories[] = {"ALPHA PHARMA", "BIOLAB", "LABORATOIRES DURAND", "MEDIPROX", "NOVALIS",
                                  "PHARMACIA DU SUD", "ZÉNITH SANTÉ", "OMÉGA GÉNÉRIQUES", "ARMOR SANTÉ",
                                  "CÉLESTE PHARMA", "GALIEN", "HÉLIOS LABORATOIRE"};
    QStringList lines;
    for (int d = 1; d <= 31; ++d) {
        // dayOfWeek runs from 1 (Monday) to 7, so Saturdays and Sundays get no lines.
        if (QDate(2024, 12, d).dayOfWeek() > 5)
            continue;
        // Each working day gets three to five lines, and its number is padded to two digits, for
        // example 5 becomes "05".
        for (int k = 0; k < 3 + d % 3; ++k)
            lines << labo::absences::monthLine(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')),
                                               QString::fromUtf8(laboratories[(d * 5 + k * 7) % 12]));
    }
    return lines;
}

bool recap(const QString &out, const labo::absences::MonthRecap &r) {
    // printRecap lays out the recap and prints its pages onto this portrait A4 PDF.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir(out).filePath(QStringLiteral("recap.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    if (!labo::absences::printRecap(printer, r)) {
        std::fprintf(stderr, "cannot print recap.pdf\n");
        return false;
    }
    std::printf("%s\n", qPrintable(printer.outputFileName()));

    // The pages as pictures: the whole sheet at 150 dpi, its margins around
    // the printable area.
    const auto layout = labo::absences::layoutRecap(printer, r);
    const double dpi = 150;
    const QRectF sheet = printer.pageLayout().fullRectPoints();
    const QRectF zone = printer.pageLayout().paintRectPoints();
    for (size_t i = 0; i < layout.pages.size(); ++i) {
        // Points are 1/72 inch, so a sheet 595 points wide becomes int(595 × 150 / 72) = 1239
        // pixels.
        QImage image(int(sheet.width() * dpi / 72), int(sheet.height() * dpi / 72), QImage::Format_RGB32);
        // 150 / 0.0254 is about 5905.5 dots per metre, and adding 0.5 before truncation rounds it
        // to 5906, so the PNG records 150 dpi.
        image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
        image.fill(Qt::white);
        QPainter p(&image);
        // The origin moves to the printable area's top-left corner, scaled to pixels, so the page
        // is drawn inside margins that stay white.
        p.translate(zone.left() * dpi / 72, zone.top() * dpi / 72);
        labo::absences::drawRecapPage(p, layout, i);
        p.end();
        const QString file = QDir(out).filePath(QStringLiteral("recap-page-%1.png").arg(i + 1));
        // The image write fails without a message, and main then returns 1.
        if (!image.save(file))
            return false;
        std::printf("%s\n", qPrintable(file));
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    // The platform is set before QApplication is built, so the windows render without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Without an argument the build's QUORVEL_SHOTS_DIR is used, and mkpath creates the folder
    // along with its parents.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(QUORVEL_SHOTS_DIR);
    QDir().mkpath(out);
    platform::RealServices services(QStringLiteral("Gestion de la visite médicale"));

    // The absence file lives in a temporary folder that is removed when main returns.
    QTemporaryDir dir;
    const auto file = labo::absences::AbsenceFile::of(dir.path(), Medecin);
    file->append({QStringLiteral("23/12/2024"), QStringLiteral("24/12/2024"), QStringLiteral("02/01/2025"),
                  QStringLiteral("14/08/2024"), QStringLiteral("15/08/2024")});
    // The window opens on 16/12/2024 with a callback that does nothing, and the two masked boxes
    // are then given a range to show.
    labo::FrmDate date(Medecin, *file, QDate(2024, 12, 16), services.prompts(), [] {});
    date.MEB3->setText(QStringLiteral("26/12/2024"));
    date.MEB4->setText(QStringLiteral("31/12/2024"));
    if (!save(date, out, QStringLiteral("absences-saisie.png")))
        return 1;
    date.CmdSupprime_Click();
    date.LstDateAbs->setListIndex(2);
    if (!save(date, out, QStringLiteral("absences-liste.png")))
        return 1;

    const QStringList lines = december();
    // The heading is built from the number of items actually added.
    labo::FrmRVMois month(nullptr);
    for (const QString &l : lines)
        month.LstRVMois->addItem(l);
    month.LblRVMois->setText(labo::absences::monthHeading(QStringLiteral("Décembre"), QStringLiteral("2024"),
                                                          month.LstRVMois->count()));
    if (!save(month, out, QStringLiteral("rendez-vous-du-mois.png")))
        return 1;

    // printedOn gets a fixed date and time, so every run prints the same recap.
    const labo::absences::MonthRecap r{Medecin, QStringLiteral("Décembre"), QStringLiteral("2024"), month.lines(),
                                       labo::absences::printedOn(QStringLiteral("16/12/2024"), QStringLiteral("10:30"))};
    return recap(out, r) ? 0 : 1;
}
