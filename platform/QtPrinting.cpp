#include "platform/QtPrinting.h"

#include <QPrintDialog>
#include <QPrinter>

namespace platform {

PrintResult QtPrinting::print(const PrintRequest &request,
                              const std::function<bool(QPagedPaintDevice &)> &draw) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(request.documentName);
    setPage(printer, request); // what the dialog shows first
    QPrintDialog dialog(&printer, request.parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return PrintResult::Cancelled;
    // The document's page, whatever the printer's properties were set to.
    setPage(printer, request);
    if (!draw(printer) || printer.printerState() == QPrinter::Error)
        return PrintResult::Failed;
    return PrintResult::Printed;
}

} // namespace platform
