#include "labo/window/Pictures.h"

#include <QImage>
#include <QResource>
#include <cstring>

namespace labo {

namespace {
// A picture built in as its pixels: shown where it lies, nothing copied.
QPixmap pixels(const QString &path) {
    const QResource r(path);
    quint32 size[2] = {0, 0};
    if (!r.isValid() || r.compressionAlgorithm() != QResource::NoCompression || r.size() < qint64(sizeof size))
        return {};
    std::memcpy(size, r.data(), sizeof size);
    if (r.size() != qint64(sizeof size) + qint64(size[0]) * size[1] * 4)
        return {};
    return QPixmap::fromImage(
        QImage(r.data() + sizeof size, int(size[0]), int(size[1]), int(size[0]) * 4, QImage::Format_RGB32));
}
} // namespace

QPixmap picture(design::Picture which) {
    using design::Picture;
    const char *file = nullptr;
    switch (which) {
    case Picture::None: break;
    case Picture::Title: return pixels(QStringLiteral(":/pictures/title.pixels"));
    case Picture::Welcome: return pixels(QStringLiteral(":/pictures/welcome.pixels"));
    case Picture::Web: file = "web.png"; break;
    case Picture::Mail: file = "mail.png"; break;
    case Picture::Help: file = "help.png"; break;
    case Picture::NewDoctor: file = "new-doctor.png"; break;
    case Picture::NewLaboratory: file = "new-laboratory.png"; break;
    case Picture::Agenda: file = "agenda.png"; break;
    case Picture::Quit: file = "quit.png"; break;
    }
    return file ? QPixmap(QStringLiteral(":/pictures/") + QLatin1String(file)) : QPixmap();
}

} // namespace labo
