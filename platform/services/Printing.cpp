/*
 * Applies a print request's paper size and orientation to any paged paint device.
 */
#include "platform/services/Printing.h"

#include <QPagedPaintDevice>

namespace platform {

void setPage(QPagedPaintDevice &device, const PrintRequest &request) {
    device.setPageSize(request.pageSize);
    device.setPageOrientation(request.orientation);
}

} // namespace platform
