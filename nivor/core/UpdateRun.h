#pragma once
// One run of the update program, without its window: the start checks, the
// merge, putting the merged database in place or giving the doctor his
// database back, the messages, and the start of the main program.
#include "common/update/Folder.h"
#include "nivor/core/Merge.h"
#include "nivor/core/Progress.h"

#include "platform/services/InstanceLock.h"
#include "platform/services/Prompts.h"
#include "platform/services/System.h"

namespace nivor {

class UpdateRun {
public:
    UpdateRun(Folder folder, platform::Prompts &prompts, platform::Launcher &launcher, Gate gate = {});

    enum class Next {
        Merge, // show the window, then run()
        Quit,  // nothing to merge: the messages are shown and the main program started when it should be
    };
    // Before the window shows: one update program per folder, the safety
    // copy, and the end without "Copie de Labo.mdb".
    Next load();

    // The merge, then the end steps, or the recovery after a failure.
    void run(Progress &progress);

    // The window closes: starts the main program once, when the folder lets
    // it open the doctor's database without starting an update again.
    void closing();

    bool merged() const { return merged_; }
    int skipped() const { return skipped_; }

private:
    // Gives the doctor his database back, then says why, and what mends the
    // file when the repair tool can.
    void fail(const QString &error, Mendable mendable);
    void startMain();

    Folder folder_;
    platform::Prompts &prompts_;
    platform::Launcher &launcher_;
    Gate gate_;
    platform::InstanceLock lock_;
    bool mayStartMain_ = false;
    bool mainStarted_ = false;
    bool merged_ = false;
    int skipped_ = 0;
};

} // namespace nivor
