/*
 * Maps each design::Picture to a built-in resource under :/pictures/ and wraps that resource's raw
 * pixels in a QImage over the resource data. pixels() checks the resource's layout first and
 * returns a null image on any mismatch.
 */
#include "labo/window/Pictures.h"

#include <QImage>
#include <QResource>
#include <cstring>

namespace labo {

namespace {
// A picture built in as its pixels: shown where it lies, nothing copied.
QImage pixels(const QString &path) {
    const QResource r(path);
    quint32 size[2] = {0, 0};
    // Only uncompressed resources are used, since the data of a compressed one would not be the
    // pixels. The data starts with width and height as two native-order 32-bit integers.
    if (!r.isValid() || r.compressionAlgorithm() != QResource::NoCompression || r.size() < qint64(sizeof size))
        return {};
    std::memcpy(size, r.data(), sizeof size);
    // The size must match exactly: 8 header bytes plus 4 per pixel, so a 16 x 16 picture is 8 +
    // 1024 = 1032 bytes. The product is taken in 64 bits, so large sizes do not wrap.
    if (r.size() != qint64(sizeof size) + qint64(size[0]) * size[1] * 4)
        return {};
    // The row stride is the width times 4 bytes, with no padding between rows.
    return QImage(r.data() + sizeof size, int(size[0]), int(size[1]), int(size[0]) * 4,
                  QImage::Format_ARGB32_Premultiplied);
}
} // namespace

QImage picture(design::Picture which) {
    using design::Picture;
    const char *name = nullptr;
    switch (which) {
    case Picture::None: break;
    case Picture::Title: name = "title"; break;
    case Picture::Welcome: name = "welcome"; break;
    case Picture::Web: name = "web"; break;
    case Picture::Mail: name = "mail"; break;
    case Picture::Help: name = "help"; break;
    case Picture::NewDoctor: name = "new-doctor"; break;
    case Picture::NewLaboratory: name = "new-laboratory"; break;
    case Picture::Agenda: name = "agenda"; break;
    case Picture::Quit: name = "quit"; break;
    }
    // None leaves name null and gives a null QImage; Welcome, for example, reads
    // :/pictures/welcome.pixels.
    return name ? pixels(QStringLiteral(":/pictures/") + QLatin1String(name) + QStringLiteral(".pixels")) : QImage();
}

} // namespace labo
