#pragma once
// Runs the window's activation steps when it first becomes active, and each
// time it becomes active again from another of the program's forms (the
// studies, absences, budgets, search, colours, recap windows...): the last
// window of the program activated before it was a form. Not after a prompt
// (a message or input box, the balloon, the file or print dialog), whose
// closing must leave the focus where the handler that showed it put it, nor
// when the user comes back from another application.
#include "labo/startup/Startup.h"
#include "platform/widgets/QtPrompts.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace labo {

class ActivationFilter : public QObject {
public:
    // Hears the activations of every window of the program.
    ActivationFilter(Startup &startup, QWidget &window) : startup_(startup), window_(&window) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() != QEvent::WindowActivate || !o->isWidgetType())
            return false;
        const auto *w = static_cast<QWidget *>(o);
        if (w == window_) {
            const bool run = fromForm_;
            fromForm_ = false;
            if (run)
                startup_.Form_Activate();
        } else if (w->isWindow()) {
            fromForm_ = !platform::isPromptWindow(w);
        }
        return false;
    }

private:
    Startup &startup_;
    QPointer<QWidget> window_;
    bool fromForm_ = true; // the first activation
};

} // namespace labo
