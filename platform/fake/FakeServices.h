/*
 * Owns one fake of each service for a single test and hands out a Services of pointers to them,
 * valid while this object lives; the title becomes the prompts' default title.
 */
#pragma once
#include "platform/fake/FakePrinting.h"
#include "platform/fake/FakePrompts.h"
#include "platform/fake/FakeSystem.h"
#include "platform/services/Services.h"

namespace platform {

// Every service scripted, for one test.
struct FakeServices {
    explicit FakeServices(QString title = QStringLiteral("Gestion de la visite médicale"))
        : prompts(std::move(title)) {}
    Services services() { return Services{&prompts, &launcher, &clock, &dateStyle, &printing}; }

    FakePrompts prompts;
    FakeLauncher launcher;
    FakeClock clock;
    FakeDateStyle dateStyle;
    FakePrinting printing;
};

} // namespace platform
