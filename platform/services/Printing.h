#pragma once
// Printing: the user chooses where (a printer, or a PDF file), the page is
// set as the document asks, whatever the printer's own settings, and the
// document draws itself on the device. Tests give their own device.
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace platform {

struct PrintRequest {
    QString documentName; // the job's name in the printer's queue
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QWidget *parent = nullptr; // the window the choice is asked over
};

enum class PrintResult {
    Printed,   // the device took every page
    Cancelled, // the user chose not to print
    Failed     // nothing, or not everything, could be printed
};

struct PrintOutcome {
    PrintResult result = PrintResult::Failed;
    QString why; // when Failed: what the printer or the file did, in French; empty when unknown
};

class Printing {
public:
    virtual ~Printing() = default;
    // `draw` paints every page on the device; false when it could not. It
    // runs once the user has chosen.
    virtual PrintOutcome print(const PrintRequest &request,
                               const std::function<bool(QPagedPaintDevice &)> &draw) = 0;
};

// Gives the device the request's paper and orientation, keeping its margins.
void setPage(QPagedPaintDevice &device, const PrintRequest &request);

} // namespace platform
