#include "labo/window/Background.h"

#include "platform/widgets/Controls.h"
#include "labo/window/Scaling.h"

#include <QImage>

namespace labo {

void Fond_Degrade(platform::PictureBox &target) {
    const QRect inner = target.contentsRect();
    if (inner.width() <= 0 || inner.height() <= 0) {
        target.clearDrawing();
        return;
    }
    // The colours change only across: one row, which the box carries down.
    // A start-up resizes the window several times; the row is drawn again
    // only when the width changed.
    const QImage &kept = target.drawing();
    if (kept.width() == inner.width() && kept.height() == 1) {
        target.setDrawing(kept, true);
        return;
    }
    const auto columns = scaling::gradientColumns(inner.width());
    QImage row(inner.width(), 1, QImage::Format_RGB32);
    auto *pixels = reinterpret_cast<QRgb *>(row.scanLine(0));
    for (int x = 0; x < inner.width(); ++x)
        pixels[x] = columns[size_t(x)].rgb();
    target.setDrawing(row, true);
}

} // namespace labo
