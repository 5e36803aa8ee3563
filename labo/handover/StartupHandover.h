#pragma once
// The hand-over steps of the start-up, before anything else: give the
// doctor his database back after an interrupted exchange of names, resume a
// pending update, put a new installation's database in place, park the
// update program. A failing file step is skipped.
namespace platform {
class InstanceLock;
class Prompts;
} // namespace platform

namespace labo {

class FrmLabo;

enum class HandoverAtStartup {
    Continue,   // the start-up goes on
    End,        // the program ends, without the window's closing procedure
    HandedOver, // handed over to the update program: close without question or backup
};

// Takes the program folder's single-instance lock, or says why it cannot:
// another instance holds it, or its file cannot be made.
bool lockProgramFolder(platform::InstanceLock &lock, platform::Prompts &prompts);

// `lock` is the program folder's single-instance lock.
HandoverAtStartup handoverAtStartup(FrmLabo &w, platform::InstanceLock &lock);

} // namespace labo
