#include "labo/window/Background.h"

#include "platform/Controls.h"
#include "labo/window/Scaling.h"

#include <QPainter>

namespace labo {

void Fond_Degrade(platform::PictureBox &target) {
    const QRect inner = target.contentsRect();
    const auto columns = scaling::gradientColumns(inner.width());
    if (columns.empty() || inner.height() <= 0) {
        target.clearDrawing();
        return;
    }
    QImage image(inner.size(), QImage::Format_RGB32);
    QPainter p(&image);
    for (size_t x = 0; x < columns.size(); ++x) {
        p.setPen(columns[x]);
        p.drawLine(int(x), 0, int(x), inner.height());
    }
    p.end();
    target.setDrawing(image);
}

} // namespace labo
