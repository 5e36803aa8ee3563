#include "platform/WarmUp.h"

#include "platform/FrenchOrder.h"

#include <QImageReader>
#include <QLibrary>

namespace platform {

namespace {

// The font configuration is read once per process, at the first text
// measured; its files are parsed in a few milliseconds. Where the desktop
// has no fontconfig there is nothing to read beforehand.
void readFontConfiguration() {
    QLibrary fontconfig(QStringLiteral("fontconfig"), 1);
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(fontconfig.resolve("FcInit")))
        init();
    // The library stays loaded: the toolkit uses it for the rest of the run.
}

} // namespace

WarmUp::WarmUp() : fonts_(readFontConfiguration), collation_(warmFrenchOrder) {}

void WarmUp::applicationMade() {
    // The first picture read, whatever its format, waits for the list.
    images_ = std::thread([] { QImageReader::supportedImageFormats(); });
    // A window's first text would read the font configuration again, in
    // parallel, if it came first: waiting for it costs less.
    fonts_.join();
}

void WarmUp::finish() {
    for (std::thread *t : {&fonts_, &collation_, &images_})
        if (t->joinable())
            t->join();
}

WarmUp::~WarmUp() { finish(); }

} // namespace platform
