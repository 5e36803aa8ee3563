#pragma once
// Printing through Qt's print dialog, which always offers a printer or a PDF
// file: a desktop without a printer can still keep the document.
#include "platform/Printing.h"

namespace platform {

class QtPrinting : public Printing {
public:
    PrintResult print(const PrintRequest &request,
                      const std::function<bool(QPagedPaintDevice &)> &draw) override;
};

} // namespace platform
