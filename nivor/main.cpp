// Nivor: merges the secretary's data into the doctor's database, puts the
// result in place and starts the main program again.
#include "nivor/FrmNivor.h"
#include "nivor/core/UpdateRun.h"

#include "common/Paths.h"
#include "platform/widgets/RealServices.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    platform::installFrenchTranslations(app);
    platform::RealServices services(QStringLiteral("Mise à jour"));
    const common::Paths paths = common::Paths::forRunningProgram();
    nivor::UpdateRun run(common::update::Folder(paths.programDir), services.prompts(), *services.services().launcher);
    if (run.load() == nivor::UpdateRun::Next::Quit)
        return 0;
    FrmNivor window(run);
    services.prompts().setParent(&window);
    window.show();
    return app.exec();
}
