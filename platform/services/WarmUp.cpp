#include "platform/services/WarmUp.h"

#include "platform/services/FrenchOrder.h"

#include <QImageReader>
#include <dlfcn.h>

namespace platform {

namespace {

// The font configuration is read once per process, at the first text
// measured; its files are parsed in a few milliseconds. Only when the
// toolkit already loaded the library: nothing is loaded for it. The C
// loader, not QLibrary: that one registers logging categories, which the
// application object does at the same time, and the registry is not for
// two threads at once.
void readFontConfiguration() {
    void *fontconfig = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!fontconfig)
        return;
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(dlsym(fontconfig, "FcInit")))
        init();
    dlclose(fontconfig);
}

} // namespace

WarmUp::WarmUp() : fonts_(readFontConfiguration) {}

void WarmUp::applicationMade() {
    // What uses the toolkit waits for the application object: it sets up
    // what these share with the window's thread (logging, plugin paths).
    collation_ = std::thread(warmFrenchOrder);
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
