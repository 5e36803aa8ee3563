/*
 * Hands out pointers to the desktop service implementations a RealServices owns, and loads Qt's
 * own French translations into an application.
 */
#include "platform/RealServices.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

RealServices::RealServices(const QString &programTitle) : prompts_(programTitle) {}

Services RealServices::services() { return Services{&prompts_, &launcher_, &clock_, &dateStyle_, &printing_}; }

void installFrenchTranslations(QApplication &app) {
    // The application owns the translator as its parent; a translator that fails to load is
    // deleted instead of installed.
    auto *tr = new QTranslator(&app);
    if (tr->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(tr);
    else
        delete tr;
}

} // namespace platform
