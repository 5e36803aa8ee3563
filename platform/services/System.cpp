/*
 * Desktop implementations of the launcher and the date style: programs start detached through
 * QProcess, addresses open through QDesktopServices, and dates and times take the system locale's
 * short format.
 */
#include "platform/services/System.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

bool RealLauncher::startProgram(const QString &path) {
    const QFileInfo fi(path);
    // Folders, missing paths and files without execute permission are refused before any process
    // is tried.
    if (!fi.isFile() || !fi.isExecutable())
        return false;
    // The absolute path serves as both program and working folder, so the current folder plays no
    // part.
    return QProcess::startDetached(fi.absoluteFilePath(), {}, fi.absolutePath());
}

bool RealLauncher::startRegionalSettings() {
    // A fixed list: the first regional-settings tool installed is started.
    struct Tool { const char *program; const char *arg; };
    static const Tool tools[] = {
        {"gnome-control-center", "region"},
        {"systemsettings", "kcm_regionandlang"},
        {"xfce4-settings-manager", nullptr},
        {"lxqt-config-locale", nullptr},
    };
    // Only the first tool found on the search path is tried; its start result is returned, and
    // false when none is found.
    for (const auto &t : tools) {
        const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(t.program));
        if (exe.isEmpty())
            continue;
        QStringList args;
        // A null argument means the tool is started with none.
        if (t.arg)
            args << QString::fromLatin1(t.arg);
        return QProcess::startDetached(exe, args);
    }
    return false;
}

bool RealLauncher::openUrl(const QUrl &url) { return QDesktopServices::openUrl(url); }

QString SystemDateStyle::shortDate(const QDate &d) const {
    // The system locale, not the application's default one.
    return QLocale::system().toString(d, QLocale::ShortFormat);
}

QString DateStyle::shortTime(const QTime &t) const {
    return QLocale::system().toString(t, QLocale::ShortFormat);
}

} // namespace platform
