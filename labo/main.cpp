// Labo: the main program.
#include "labo/app/Controllers.h"
#include "labo/agenda/AppointmentsController.h"
#include "labo/options/ExitController.h"
#include "labo/studies/StudiesController.h"
#include "labo/startup/ActivationFilter.h"
#include "labo/startup/Startup.h"
#include "labo/core/startup/EarlyRead.h"
#include "labo/window/FrmLabo.h"
#include "platform/RealServices.h"
#include "platform/SessionEnd.h"
#include "platform/WarmUp.h"
#include "common/SettingsStore.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScreen>

int main(int argc, char **argv) {
    platform::WarmUp warmUp;
    QApplication app(argc, argv);
    const auto warmedUp = qScopeGuard([&warmUp] { warmUp.finish(); }); // before the application goes
    const common::Paths paths = common::Paths::forRunningProgram();
    labo::EarlyRead early(paths.programDir); // while the window is made
    warmUp.applicationMade();
    QApplication::setApplicationName(QStringLiteral("Labo"));
    platform::installFrenchTranslations(app);

    platform::RealServices real(QStringLiteral("Gestion de la visite médicale"));
    labo::ModuleState state;
    common::FileSettingsStore settings(paths.configHome);
    labo::FrmLabo w(state, paths, real.services());
    w.settings = &settings;
    real.prompts().setParent(&w);
    labo::Controllers controllers(w);
    platform::InstanceLock lock(w.paths.programDir, QStringLiteral("Labo"));

    labo::Startup demarrage(w, lock);
    demarrage.showStudies = [&controllers] { controllers.studies().showAlert(); };
    demarrage.earlyRead = &early;
    demarrage.takeReadLists = [&controllers](labo::appointments::DoctorLists l) {
        controllers.appointments().takeReadLists(std::move(l));
    };
    if (demarrage.Form_Load() != labo::Startup::Issue::Run)
        return 0;
    labo::ActivationFilter activation(demarrage, w);
    // Log-out, shutdown or kill: the exit runs, without its question.
    platform::SessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &platform::SessionEnd::requested, &w, [&] {
        controllers.exit().endSession();
        // Every event loop ends, a dialog's too: a command that goes on after
        // its dialog was closed opens no other that would keep the program.
        QCoreApplication::exit(0);
    });
    // Maximised, also where no window manager honours the request.
    if (QScreen *screen = w.screen())
        w.setGeometry(screen->availableGeometry());
    w.showMaximized();
    return app.exec();
}
