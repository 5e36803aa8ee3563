#pragma once
// Printing through Qt's print dialog, which always offers a printer or a PDF
// file: a desktop without a printer can still keep the document.
#include "platform/services/Printing.h"

class QPrinter;

namespace platform {

class QtPrinting : public Printing {
public:
    PrintOutcome print(const PrintRequest &request,
                       const std::function<bool(QPagedPaintDevice &)> &draw) override;
};

// What follows the user's choice: the request's page set, the document
// drawn, and what the printer took checked. Qt says nothing of a PDF file
// that could not be written whole (a full disk): the file must end as a
// whole document ends, else what was written of it is removed.
PrintOutcome printOn(QPrinter &printer, const PrintRequest &request,
                     const std::function<bool(QPagedPaintDevice &)> &draw);

} // namespace platform
