// What follows the print dialog: a PDF file the printer could not write, or
// not whole, is said as such, and no truncated file is left for a document.
#include "platform/widgets/QtPrinting.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ReadOnlyFolder.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace platform;

namespace {

// Six kilobytes is about half of the PDF the pages make, so under FullDisk the printer runs out of
// room partway through the file.
constexpr int Limit = 6 * 1024; // what the full disk lets be written

// Three pages of text: a PDF of about twelve kilobytes.
bool drawPages(QPagedPaintDevice &device) {
    QPainter p;
    if (!p.begin(&device))
        return false;
    // newPage is called only between pages, so three passes give three pages; a failed begin, page
    // break or end makes the drawing report false.
    for (int page = 0; page < 3; ++page) {
        if (page > 0 && !device.newPage())
            return false;
        for (int line = 0; line < 40; ++line)
            p.drawText(100, 200 + line * 200, QStringLiteral("Ligne %1 de la page %2 : ÉÈÀÇ").arg(line).arg(page));
    }
    return p.end();
}

enum class Fault { None, FullDisk, ReadOnlyFolder };

// One row of the table: the fault set up while printing, the expected result and message, and
// whether the PDF must exist afterwards; an empty why means no message is expected.
struct Case {
    const char *name;
    Fault fault;
    PrintResult result;
    const char *why; // %1: the file
    bool fileLeft;
};

// Lets gtest show a case by its name in failure output instead of as raw bytes.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

const Case Cases[] = {
    {"WrittenWhole", Fault::None, PrintResult::Printed, "", true},
    {"FullDisk", Fault::FullDisk, PrintResult::Failed,
     "le fichier '%1' n'a pas pu être écrit en entier (disque plein ?) ; ce qui en avait été écrit a été supprimé",
     false},
    {"ReadOnlyFolder", Fault::ReadOnlyFolder, PrintResult::Failed,
     "le fichier '%1' ne peut pas être écrit (accès refusé)", false},
};

struct PrintToFile : ::testing::TestWithParam<Case> {};

TEST_P(PrintToFile, SaysWhatThePrinterCouldNotWrite) {
    const Case &c = GetParam();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("recap.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    PrintOutcome r;
    {
        // The faults live only inside this block, so the size limit and the folder's permissions
        // are restored before the file is checked and before the temporary folder is removed.
        std::optional<FullDisk> full;
        std::optional<ReadOnlyFolder> readOnly;
        if (c.fault == Fault::FullDisk)
            full.emplace(Limit);
        if (c.fault == Fault::ReadOnlyFolder)
            readOnly.emplace(dir.path());
        r = printOn(printer, PrintRequest{}, drawPages);
    }
    // The enums are compared as ints, so gtest can print both values.
    EXPECT_EQ(int(r.result), int(c.result));
    // A non-empty why gets the PDF's full path in place of %1; an empty one expects an empty
    // message.
    EXPECT_EQ(r.why.toStdString(), c.why[0] ? QString::fromUtf8(c.why).arg(pdf).toStdString() : std::string());
    EXPECT_EQ(QFile::exists(pdf), c.fileLeft);
    if (c.fileLeft) {
        // The whole file must be larger than Limit, otherwise the FullDisk case could pass without
        // its limit ever being reached.
        EXPECT_GT(QFileInfo(pdf).size(), Limit) << "the full disk of the other case binds";
    }
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Table, PrintToFile, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
