// Labo: the main program.
#include "labo/app/Program.h"
#include "labo/core/startup/EarlyRead.h"
#include "platform/widgets/RealServices.h"
#include "platform/services/WarmUp.h"
#include "common/SettingsStore.h"

#include <QApplication>
#include <QScopeGuard>

int main(int argc, char **argv) {
    platform::WarmUp warmUp;
    QApplication app(argc, argv);
    // Declared after app, the guard is destroyed before it, so finish() runs while the application
    // still exists; warmUp, declared first, outlives both.
    const auto warmedUp = qScopeGuard([&warmUp] { warmUp.finish(); }); // before the application goes
    const common::Paths paths = common::Paths::forRunningProgram();
    labo::startup::EarlyRead early(paths.programDir); // while the window is made
    warmUp.applicationMade();
    QApplication::setApplicationName(QStringLiteral("Labo"));
    platform::installFrenchTranslations(app);

    platform::RealServices real(QStringLiteral("Gestion de la visite médicale"));
    labo::ModuleState state;
    common::FileSettingsStore settings(paths.configHome);
    labo::Program program(state, paths, real.services(), {.settings = &settings, .earlyRead = &early});
    // The prompts can be parented only now that the program has made the main window.
    real.prompts().setParent(&program.window());
    // Any start-up issue other than Run ends with exit code 0, before the window is shown or the
    // event loop runs.
    if (program.start() != labo::Startup::Issue::Run)
        return 0;
    program.show();
    return app.exec();
}
