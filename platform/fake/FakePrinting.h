#pragma once
#include "platform/Printing.h"

#include <vector>

namespace platform {

// Records each request; the test chooses the device the user would have
// chosen (none: the user cancelled).
class FakePrinting : public Printing {
public:
    PrintResult print(const PrintRequest &request,
                      const std::function<bool(QPagedPaintDevice &)> &draw) override;

    QPagedPaintDevice *device = nullptr;
    std::vector<PrintRequest> requests;
};

} // namespace platform
