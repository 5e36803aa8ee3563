/*
 * Maps names to handlers and runs them by name. A name with no handler, or with an empty one, is
 * reported on standard error with the program's name, and passed to an optional report callback
 * set for the whole process.
 */
#include "platform/services/HandlerRegistry.h"

#include <QCoreApplication>
#include <cstdio>

namespace platform {

namespace {

std::function<void(const QString &)> &unregisteredReport() {
    // One callback for the whole process, shared by every registry; empty until it is set.
    static std::function<void(const QString &)> report;
    return report;
}

void writeLine(const QString &line) {
    const QString program = QCoreApplication::applicationName();
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(program.isEmpty() ? QStringLiteral("?") : program),
                 qUtf8Printable(line));
}

} // namespace

void setUnregisteredCallReport(std::function<void(const QString &line)> report) {
    unregisteredReport() = std::move(report);
}

void reportUnregisteredCall(const QString &kind, const QString &name) {
    const QString line = QStringLiteral("%1 %2 called, but nobody registered it").arg(kind, name);
    writeLine(line);
    if (unregisteredReport())
        unregisteredReport()(line);
}

HandlerRegistry::HandlerRegistry(QString kind) : kind_(std::move(kind)) {}

// A second handler for the same name replaces the first.
void HandlerRegistry::on(const QString &name, Handler handler) { handlers_.insert(name, std::move(handler)); }

bool HandlerRegistry::run(const QString &name) const {
    const auto it = handlers_.constFind(name);
    // An empty Handler counts as not registered.
    if (it != handlers_.constEnd() && *it) {
        // A copy: the handler may register or replace handlers while it runs.
        const Handler handler = *it;
        handler();
        return true;
    }
    reportUnregisteredCall(kind_, name);
    return false;
}

} // namespace platform
