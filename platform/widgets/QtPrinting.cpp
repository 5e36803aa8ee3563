#include "platform/widgets/QtPrinting.h"

#include "platform/services/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// A whole PDF file as Qt writes it: "startxref", the offset of the
// cross-reference table, "%%EOF"; and that table at that offset. A write
// lost on the way leaves the file without its end or with its offsets wrong.
bool wholePdf(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(std::max<qint64>(0, f.size() - 64)))
        return false;
    static const QRegularExpression end(QStringLiteral("startxref\\s+(\\d+)\\s*%%EOF\\s*$"));
    const QRegularExpressionMatch m = end.match(QString::fromLatin1(f.readAll()));
    const qint64 at = m.hasMatch() ? m.captured(1).toLongLong() : -1;
    return at >= 0 && at < f.size() && f.seek(at) && f.read(4) == "xref";
}

// Why the printer could not open the file, found by trying as it did; empty
// when the file can be opened now.
QString whyNotWritable(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    const bool existed = QFileInfo::exists(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return systemErrorText(errno);
    ::close(fd);
    if (!existed)
        ::unlink(name.constData());
    return {};
}

} // namespace

PrintOutcome printOn(QPrinter &printer, const PrintRequest &request,
                     const std::function<bool(QPagedPaintDevice &)> &draw) {
    // The document's page, whatever the printer's properties were set to.
    setPage(printer, request);
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    const bool drawn = draw(printer);
    if (file.isEmpty())
        return {drawn && printer.printerState() != QPrinter::Error ? PrintResult::Printed : PrintResult::Failed, {}};
    const QString shown = QDir::toNativeSeparators(file);
    if (!drawn) { // the file could not be opened: it is as it was
        const QString why = whyNotWritable(file);
        return {PrintResult::Failed, why.isEmpty()
                                         ? QStringLiteral("le fichier '%1' n'a pas pu être écrit").arg(shown)
                                         : QStringLiteral("le fichier '%1' ne peut pas être écrit (%2)").arg(shown, why)};
    }
    if (wholePdf(file))
        return {PrintResult::Printed, {}};
    QFile::remove(file);
    return {PrintResult::Failed,
            QStringLiteral("le fichier '%1' n'a pas pu être écrit en entier (disque plein ?) ; ce qui en avait été "
                           "écrit a été supprimé")
                .arg(shown)};
}

PrintOutcome QtPrinting::print(const PrintRequest &request, const std::function<bool(QPagedPaintDevice &)> &draw) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(request.documentName);
    setPage(printer, request); // what the dialog shows first
    QPrintDialog dialog(&printer, request.parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return {PrintResult::Cancelled, {}};
    return printOn(printer, request, draw);
}

} // namespace platform
