#pragma once
// Runs the window's activation steps each time it becomes the active window.
#include "labo/startup/Startup.h"

#include <QEvent>
#include <QObject>

namespace labo {

class ActivationFilter : public QObject {
public:
    explicit ActivationFilter(Startup &startup) : startup_(startup) {}
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::WindowActivate)
            startup_.Form_Activate();
        return false;
    }

private:
    Startup &startup_;
};

} // namespace labo
