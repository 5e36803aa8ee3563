#pragma once
// Handlers by name, for the commands that one part of a program registers
// and others call. A call is never silently lost: a name nobody registered
// writes one line on standard error (and, in tests, fails the test).
#include <QHash>
#include <QString>
#include <functional>

namespace platform {

class HandlerRegistry {
public:
    using Handler = std::function<void()>;

    // `kind` names what the registry holds in its lines ("menu command").
    explicit HandlerRegistry(QString kind);

    // A later registration replaces the former one.
    void on(const QString &name, Handler handler);
    bool registered(const QString &name) const { return handlers_.contains(name); }
    QStringList registeredNames() const { return handlers_.keys(); }
    void clear() { handlers_.clear(); }

    // Runs the handler of `name`; false when there is none, after its line.
    bool run(const QString &name) const;

private:
    QString kind_;
    QHash<QString, Handler> handlers_;
};

// A call of the `kind` named `name` that nobody registered: its line on
// standard error, and what setUnregisteredCallReport adds.
void reportUnregisteredCall(const QString &kind, const QString &name);

// What a call to an unregistered name does besides its line on standard
// error: nothing in the programs; the tests make it a failure.
void setUnregisteredCallReport(std::function<void(const QString &line)> report);

} // namespace platform
