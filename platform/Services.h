#pragma once
// What a program needs from the desktop, handed to it rather than reached
// through globals, so that a test can give it fakes.
#include "platform/Prompts.h"
#include "platform/System.h"

#include <memory>

class QApplication;

namespace platform {

struct Services {
    Prompts *prompts = nullptr;
    Launcher *launcher = nullptr;
    Clock *clock = nullptr;
    DateStyle *dateStyle = nullptr;
};

// The real services of a program, owning their implementations.
class RealServices {
public:
    explicit RealServices(const QString &programTitle);
    Services services();
    QtPrompts &prompts() { return prompts_; }

private:
    QtPrompts prompts_;
    RealLauncher launcher_;
    RealClock clock_;
    SystemDateStyle dateStyle_;
};

// Standard buttons and dialogs in French.
void installFrenchTranslations(QApplication &app);

} // namespace platform
