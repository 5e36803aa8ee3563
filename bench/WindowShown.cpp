// The programs the start-to-window benchmark runs: the alert program (given
// its program folder), or a bare Qt window when given nothing. Each exits
// with 7 once its window has painted.
#include "FrmAlerte.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    auto shown = [](QWidget *) { QApplication::exit(7); };
    if (argc < 2) {
        QWidget bare;
        bare.resize(466, 276);
        alerte::whenPainted(&bare, shown);
        bare.show();
        return QApplication::exec();
    }
    platform::installFrenchTranslations(app);
    platform::RealServices real(QStringLiteral("Alerte"));
    common::Paths paths;
    paths.programDir = QString::fromLocal8Bit(argv[1]);
    return alerte::run(paths, real.services(), shown);
}
