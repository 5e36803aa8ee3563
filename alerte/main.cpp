// The study alert program, started at log-on.
#include "alerte/FrmAlerte.h"
#include "platform/RealServices.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    platform::installFrenchTranslations(app);
    platform::RealServices real(QStringLiteral("Alerte"));
    return alerte::run(common::Paths::forRunningProgram(), real.services());
}
