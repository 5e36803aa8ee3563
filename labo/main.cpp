// Labo: the main program.
#include "labo/startup/Startup.h"
#include "labo/window/FrmLabo.h"
#include "platform/RealServices.h"
#include "common/SettingsStore.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>

namespace {

// Runs the window's activation steps each time it becomes the active window.
class Activation : public QObject {
public:
    explicit Activation(labo::Demarrage &d) : d_(d) {}
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::WindowActivate)
            d_.Form_Activate();
        return false;
    }

private:
    labo::Demarrage &d_;
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Labo"));
    platform::installFrenchTranslations(app);

    platform::RealServices real(QStringLiteral("Gestion de la visite médicale"));
    labo::ModuleState state;
    const common::Paths paths = common::Paths::forRunningProgram();
    common::FileSettingsStore settings(paths.configHome);
    labo::FrmLabo w(state, paths, real.services());
    w.settings = &settings;
    real.prompts().setParent(&w);
    platform::InstanceLock lock(w.paths.programDir, QStringLiteral("Labo"));

    labo::Demarrage demarrage(w, lock);
    if (demarrage.Form_Load() != labo::Demarrage::Issue::Lance)
        return 0;
    Activation activation(demarrage);
    w.installEventFilter(&activation);
    // Maximised, also where no window manager honours the request.
    if (QScreen *screen = w.screen())
        w.setGeometry(screen->availableGeometry());
    w.showMaximized();
    return app.exec();
}
