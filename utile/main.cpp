// The repair tool: repairs and compacts "Labo.mdb" of its own folder.
#include "utile/FrmUtile.h"
#include "platform/widgets/RealServices.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    platform::installFrenchTranslations(app);
    platform::RealServices real(QStringLiteral("Utilitaire"));
    utile::FrmUtile window(common::Paths::forRunningProgram(), real.services());
    real.prompts().setParent(&window);
    window.show();
    return QApplication::exec();
}
