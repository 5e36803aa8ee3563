#pragma once
// The end of the user's session as the desktop announces it: a termination
// signal (log-out, shutdown, `kill`) or the session manager asking the
// program to save its work. Either way the program is going away and must
// store what it holds without asking anything.
#include <QObject>

class QSocketNotifier;

namespace platform {

class SessionEnd : public QObject {
    Q_OBJECT
public:
    // Catches SIGTERM, SIGHUP and SIGINT from here on; one instance at a time.
    explicit SessionEnd(QObject *parent = nullptr);
    // Gives the signals back their default action.
    ~SessionEnd() override;

signals:
    // Delivered on the user-interface thread, once per announcement.
    void requested();

private:
    void drain();
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace platform
