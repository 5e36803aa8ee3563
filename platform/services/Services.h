#pragma once
// What a program needs from the desktop, handed to it rather than reached
// through globals, so that a test can give it fakes.
#include "platform/services/Printing.h"
#include "platform/services/Prompts.h"
#include "platform/services/System.h"

namespace platform {

struct Services {
    Prompts *prompts = nullptr;
    Launcher *launcher = nullptr;
    Clock *clock = nullptr;
    DateStyle *dateStyle = nullptr;
    Printing *printing = nullptr;
};

} // namespace platform
