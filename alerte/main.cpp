// The study alert program, started at log-on.
#include "alerte/FrmAlerte.h"
#include "platform/RealServices.h"
#include "platform/WarmUp.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    platform::WarmUp warmUp;
    QApplication app(argc, argv);
    warmUp.applicationMade();
    platform::installFrenchTranslations(app);
    platform::RealServices real(QStringLiteral("Alerte"));
    return alerte::run(common::Paths::forRunningProgram(), real.services());
}
