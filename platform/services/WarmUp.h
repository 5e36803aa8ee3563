#pragma once
// Work a program start would otherwise wait for on its own thread, done
// beforehand on another: reading the desktop's font configuration, loading
// the French collation, listing the image plugins. It changes nothing the
// program reads, it only fills the libraries' own caches. Constructed first
// thing in main, it works while the application object loads its plugins.
#include <thread>

namespace platform {

class WarmUp {
public:
    // Starts reading the font configuration (the C library alone: no
    // toolkit call is safe before the application object).
    WarmUp();
    // Once the application object exists: the collation and the image
    // plugins' list on other threads, and the font configuration awaited.
    void applicationMade();
    // Waits for the work to end: before the application object goes, which
    // the plugins' listing uses.
    void finish();
    ~WarmUp();
    WarmUp(const WarmUp &) = delete;
    WarmUp &operator=(const WarmUp &) = delete;

private:
    std::thread fonts_, collation_, images_;
};

} // namespace platform
