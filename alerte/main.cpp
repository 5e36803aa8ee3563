// The study alert program, started at log-on.
#include "alerte/FrmAlerte.h"
#include "platform/services/WarmUp.h"
#include "platform/widgets/RealServices.h"

#include <QApplication>
#include <QScopeGuard>

int main(int argc, char *argv[]) {
    platform::WarmUp warmUp;
    QApplication app(argc, argv);
    const auto warmedUp = qScopeGuard([&warmUp] { warmUp.finish(); }); // before the application goes
    warmUp.applicationMade();
    platform::installFrenchTranslations(app);
    platform::RealServices real(QStringLiteral("Alerte"));
    return alerte::run(common::Paths::forRunningProgram(), real.services());
}
