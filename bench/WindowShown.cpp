// The programs the start-to-window benchmark runs: the alert program (given
// its program folder), the main program ("labo" and its program folder), or
// a bare Qt window (nothing given, or "maximised"), or the same maximised
// window showing one line of text ("text"). Each exits with 7 once
// its window has painted, at once (what it would do after is not the
// user's wait), having written on its standard output when it painted on
// the monotonic clock ("painted_ns=<n>") and its peak memory so far
// ("peak_kb=<n>").
#include "labo/app/Program.h"
#include "labo/core/startup/EarlyRead.h"
#include "alerte/FrmAlerte.h"
#include "platform/widgets/RealServices.h"
#include "platform/widgets/Controls.h"
#include "platform/services/WarmUp.h"

#include <QFile>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>

namespace {
// The resident set's high-water mark, as the kernel counts it.
long peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
} // namespace

int main(int argc, char *argv[]) {
    // The programs warm up as their own main does; the bare window has
    // nothing to warm.
    const bool text = argc > 1 && QByteArray(argv[1]) == "text";
    const bool bare = argc < 2 || QByteArray(argv[1]) == "maximised" || text;
    std::optional<platform::WarmUp> warmUp;
    if (!bare)
        warmUp.emplace();
    QApplication app(argc, argv);
    const auto warmedUp = qScopeGuard([&warmUp] {
        if (warmUp)
            warmUp->finish();
    });
    const bool laboStart = !bare && QByteArray(argv[1]) == "labo" && argc > 2;
    std::optional<labo::startup::EarlyRead> early;
    if (laboStart)
        early.emplace(QString::fromLocal8Bit(argv[2]));
    if (warmUp)
        warmUp->applicationMade();
    auto shown = [](QWidget *) {
        const auto painted = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("painted_ns=%lld\npeak_kb=%ld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(painted).count()),
                    peakKb());
        std::fflush(stdout);
        std::_Exit(7);
    };
    if (bare) {
        // The yardstick, shown as the program it stands beside is: the alert
        // window's size, or maximised as the main window.
        QWidget bare;
        alerte::whenPainted(&bare, shown);
        // Its text in the toolkit's own font: what any window with words pays
        // at its start (the font configuration read, one face loaded).
        if (text)
            (new QLabel(QStringLiteral("Gestion de la visite médicale"), &bare))->move(20, 20);
        if (argc < 2) {
            bare.resize(466, 276);
            bare.show();
        } else {
            bare.setGeometry(bare.screen()->availableGeometry());
            bare.showMaximized();
        }
        return QApplication::exec();
    }
    platform::installFrenchTranslations(app);
    if (laboStart) {
        // As labo/main.cpp starts it.
        platform::RealServices real(QStringLiteral("Gestion de la visite médicale"));
        labo::ModuleState state;
        common::Paths paths;
        paths.programDir = QString::fromLocal8Bit(argv[2]);
        labo::Program program(state, paths, real.services(), {.earlyRead = &*early});
        if (program.start() != labo::Startup::Issue::Run)
            return 1;
        alerte::whenPainted(program.window().surface(), shown);
        program.show();
        return QApplication::exec();
    }
    platform::RealServices real(QStringLiteral("Alerte"));
    common::Paths paths;
    paths.programDir = QString::fromLocal8Bit(argv[1]);
    return alerte::run(paths, real.services(), shown);
}
