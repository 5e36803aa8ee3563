#pragma once
// The main program put together in one place: the window, every handler, the
// single-instance lock, the start-up with its hooks, the activation steps and
// the end of the session. The program, the tests and the benchmarks all
// build it here, so that what they run is what ships; each gives the
// services, the folders and the settings store. A test may stop before the
// start-up (the window and its handlers only) or before showing.
#include "labo/app/Controllers.h"
#include "labo/startup/Startup.h"
#include "labo/window/FrmLabo.h"
#include "platform/services/InstanceLock.h"

#include <memory>
#include <optional>

namespace platform {
class SessionEnd;
}

namespace labo::startup {
class EarlyRead;
}

namespace labo {

class ActivationFilter;

class Program {
public:
    struct Options {
        // The per-user store (the weekday maxima); none: the window's own,
        // in memory.
        common::SettingsStore *settings = nullptr;
        // The database's first reads, begun as the program started; none:
        // the start-up reads all itself.
        startup::EarlyRead *earlyRead = nullptr;
        // The screen to scale to; none: the window's (tests inject one).
        std::optional<scaling::Screen> screen = std::nullopt;
    };

    Program(ModuleState &state, const common::Paths &paths, platform::Services services, Options options);
    Program(ModuleState &state, const common::Paths &paths, platform::Services services);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    FrmLabo &window() { return window_; }
    Controllers &controllers() { return controllers_; }
    platform::InstanceLock &lock() { return lock_; }
    // Made by start().
    Startup &startup() { return *startup_; }

    // The start-up (Form_Load), once. When the window may show, its
    // activation steps follow its activations.
    Startup::Issue start();
    // The window shown maximised, also where no window manager honours the
    // request; from then on the session's end is routed.
    void show();
    // Log-out, shutdown or kill: the exit runs, without its question, then
    // every event loop ends. One program at a time: the signals are the
    // process's.
    void routeSessionEnd();

private:
    FrmLabo window_;
    Controllers controllers_;
    platform::InstanceLock lock_;
    startup::EarlyRead *earlyRead_;
    std::optional<scaling::Screen> screen_;
    std::optional<Startup> startup_;
    std::unique_ptr<ActivationFilter> activation_;
    std::unique_ptr<platform::SessionEnd> sessionEnd_;
};

} // namespace labo
