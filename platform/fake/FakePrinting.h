#pragma once
#include "platform/services/Printing.h"

#include <vector>

namespace platform {

// Records each request; the test chooses the device the user would have
// chosen (none: the user cancelled).
class FakePrinting : public Printing {
public:
    PrintOutcome print(const PrintRequest &request,
                       const std::function<bool(QPagedPaintDevice &)> &draw) override;

    QPagedPaintDevice *device = nullptr;
    std::vector<PrintRequest> requests;
    std::function<void()> whileChoosing; // what happens while the user chooses (the clock goes on)
};

} // namespace platform
