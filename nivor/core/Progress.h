#pragma once
// What a run shows while it works, and the seam tests use to inject faults.
#include "common/update/Gate.h"

#include <QString>

namespace nivor {

// The window's two labels: the phase message and the count of the phase.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void message(const QString &text) = 0;
    // The count shown as countText(n).
    virtual void count(int n) = 0;
    virtual void clearCount() = 0;
    // Lets the window process its pending events.
    virtual void pendingEvents() {}
};

// A progress that shows nothing.
class NoProgress : public Progress {
public:
    void message(const QString &) override {}
    void count(int) override {}
    void clearCount() override {}
};

// " 12" for 12, "-3" for -3: a blank stands where a minus sign would.
QString countText(int n);

} // namespace nivor
