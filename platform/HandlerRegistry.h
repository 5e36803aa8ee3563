#pragma once
// Handlers by name, for the commands and procedures that one part of a
// program registers and others call. A call is never silently lost: a name
// nobody registered writes one line on standard error (and, in tests, fails
// the test); a name whose owner is known to come later ("awaited") writes
// its line and does nothing.
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

namespace platform {

class HandlerRegistry {
public:
    using Handler = std::function<void()>;

    // `kind` names what the registry holds in its lines ("procedure").
    explicit HandlerRegistry(QString kind, QSet<QString> awaited = {});

    // A later registration replaces the former one.
    void on(const QString &name, Handler handler);
    bool registered(const QString &name) const { return handlers_.contains(name); }
    // The handler of `name`, empty when none is registered.
    Handler handler(const QString &name) const { return handlers_.value(name); }
    bool awaited(const QString &name) const { return awaited_.contains(name); }
    const QSet<QString> &awaitedNames() const { return awaited_; }
    QStringList registeredNames() const { return handlers_.keys(); }
    void clear() { handlers_.clear(); }

    // Runs the handler of `name`; false when there is none, after its line.
    bool run(const QString &name) const;

private:
    QString kind_;
    QSet<QString> awaited_;
    QHash<QString, Handler> handlers_;
};

// What a call to an unregistered name does besides its line on standard
// error: nothing in the programs; the tests make it a failure.
void setUnregisteredCallReport(std::function<void(const QString &line)> report);

} // namespace platform
