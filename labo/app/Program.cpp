/*
 * Assembles the program. The constructor builds the window, then its handlers, then the instance
 * lock, in member order. start runs the start-up and installs the activation filter only when the
 * window is to run. show routes the session's end and maximises the window. The start-up reaches
 * the studies and appointments handlers only through lambdas over controllers_.
 */
#include "labo/app/Program.h"

#include "labo/agenda/AppointmentsController.h"
#include "labo/options/ExitController.h"
#include "labo/startup/ActivationFilter.h"
#include "labo/studies/StudiesController.h"
#include "platform/services/SessionEnd.h"

#include <QCoreApplication>
#include <QScreen>

namespace labo {

namespace {
// The store is the window's before any handler is made.
FrmLabo &withSettings(FrmLabo &w, common::SettingsStore *settings) {
    if (settings)
        w.settings = settings;
    return w;
}
} // namespace

// Members initialise in declaration order, window_ first, so lock_ can read window_.paths and the
// handlers find the settings store already set.
Program::Program(ModuleState &state, const common::Paths &paths, platform::Services services, Options options)
    : window_(state, paths, services), controllers_(withSettings(window_, options.settings)),
      lock_(window_.paths.programDir, QStringLiteral("Labo")), earlyRead_(options.earlyRead),
      screen_(options.screen) {}

Program::Program(ModuleState &state, const common::Paths &paths, platform::Services services)
    : Program(state, paths, services, Options{}) {}

Program::~Program() = default;

Startup::Issue Program::start() {
    startup_.emplace(window_, lock_, screen_);
    startup_->showStudies = [this] { controllers_.studies().showAlert(); };
    startup_->earlyRead = earlyRead_;
    // Both hooks are set before Form_Load runs, so it can reach them.
    startup_->takeReadLists = [this](appointments::DoctorLists l) {
        controllers_.appointments().takeReadLists(std::move(l));
    };
    const Startup::Issue issue = startup_->Form_Load();
    // Any issue other than Run returns with no activation filter.
    if (issue != Startup::Issue::Run)
        return issue;
    activation_ = std::make_unique<ActivationFilter>(*startup_, window_);
    return issue;
}

void Program::show() {
    routeSessionEnd();
    // The geometry is set to the screen's available area first, so the window fills it even where
    // showMaximized is not honoured.
    if (QScreen *screen = window_.screen())
        window_.setGeometry(screen->availableGeometry());
    window_.showMaximized();
}

void Program::routeSessionEnd() {
    // A second call replaces the earlier SessionEnd, and its connection goes with it.
    sessionEnd_ = std::make_unique<platform::SessionEnd>();
    QObject::connect(sessionEnd_.get(), &platform::SessionEnd::requested, &window_, [this] {
        controllers_.exit().endSession();
        // Every event loop ends, a dialog's too: a command that goes on after
        // its dialog was closed opens no other that would keep the program.
        QCoreApplication::exit(0);
    });
}

} // namespace labo
