#pragma once
// Runs the window's activation steps when it first becomes active, and each
// time it becomes active again from one of the program's own windows (a
// dialog closing); not when the user comes back from another application,
// whose return must find the focus where he left it.
#include "labo/startup/Startup.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

namespace labo {

class ActivationFilter : public QObject {
public:
    explicit ActivationFilter(Startup &startup) : startup_(startup) {}
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::WindowDeactivate) {
            // The window taking the activation is already the active one:
            // none means another application.
            fromOwnWindow_ = QApplication::activeWindow() != nullptr;
        } else if (e->type() == QEvent::WindowActivate && fromOwnWindow_) {
            startup_.Form_Activate();
        }
        return false;
    }

private:
    Startup &startup_;
    bool fromOwnWindow_ = true; // the first activation
};

} // namespace labo
