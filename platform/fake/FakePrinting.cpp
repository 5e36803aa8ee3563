/*
 * Acts as a print dialog for tests: it records the request, lets the test act while the user would
 * be choosing, then draws on the device the test set, or cancels when none is set.
 */
#include "platform/fake/FakePrinting.h"

namespace platform {

PrintOutcome FakePrinting::print(const PrintRequest &request,
                                 const std::function<bool(QPagedPaintDevice &)> &draw) {
    requests.push_back(request);
    if (whileChoosing)
        whileChoosing();
    if (!device)
        return {PrintResult::Cancelled, {}};
    setPage(*device, request);
    return {draw(*device) ? PrintResult::Printed : PrintResult::Failed, {}};
}

} // namespace platform
