#pragma once
// The desktop's own services, for the programs themselves (tests use the fakes).
#include "platform/widgets/QtPrinting.h"
#include "platform/widgets/QtPrompts.h"
#include "platform/services/Services.h"

class QApplication;

namespace platform {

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
    QtPrinting printing_;
};

// Standard buttons and dialogs in French, Qt's catalogue and what it lacks.
void installFrenchTranslations(QApplication &app);

} // namespace platform
