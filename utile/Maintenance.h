#pragma once
// The work of the repair tool on "Labo.mdb" of its folder, without widgets:
// the check and repair of the file, its compaction into "New.mdb", and the
// exchange that puts "New.mdb" in place and keeps the file before as
// "ancien_Labo.mdb".
//
// From the first step to the last, writers are held off the database. At no
// moment is "Labo.mdb" missing, the previous "ancien_Labo.mdb" is replaced
// only once "New.mdb" has been checked, and a crash at any step leaves
// "Labo.mdb" whole: the next run starts over.
#include "common/Paths.h"
#include "common/db/Database.h"

#include <QString>
#include <functional>

namespace utile {

enum class Step {
    Open,       // open "Labo.mdb" and check its tables
    Lock,       // an exclusive transaction with a short wait, then writers held off
    Check,      // PRAGMA quick_check
    Salvage,    // the readable rows of a damaged file into a scratch file
    RemoveNew,  // a "New.mdb" left by an earlier run
    Compact,    // VACUUM INTO "New.mdb", synced
    Verify,     // quick_check and row counts of "New.mdb" against its source
    KeepOld,    // a second name for "Labo.mdb" (or a copy where names cannot be shared)
    ReplaceOld, // that name becomes "ancien_Labo.mdb"
    PutNew,     // "New.mdb" becomes "Labo.mdb"
};

// Test seam, called before each step: a non-zero errno makes the step fail
// as if the system had refused it.
using StepHook = std::function<int(Step)>;

// How long the tool waits for another program to let go of the database.
inline constexpr int ShortWaitMs = 500;

struct Outcome {
    bool ok = false;
    QString message; // French: the failure, or a note to show after success
    explicit operator bool() const { return ok; }
};

class Maintenance {
public:
    explicit Maintenance(QString folder, StepHook hook = {});
    ~Maintenance();
    Maintenance(const Maintenance &) = delete;
    Maintenance &operator=(const Maintenance &) = delete;

    QString databasePath() const;

    // Checks the file; when it is damaged, its readable rows become the
    // input of the compaction (the file itself is not touched).
    Outcome repair();
    bool wasDamaged() const { return damaged_; }

    // Compacts, checks and puts the result in place. On success the message
    // is empty, or says what the repair recovered.
    Outcome compact();

    // Lets the database go and removes the scratch files.
    void release();

private:
    Outcome acquire();
    Outcome fail(const QString &message);
    int hook(Step s) const { return hook_ ? hook_(s) : 0; }
    QString file(const QString &name) const;
    Outcome verifyNew();
    Outcome swap();
    void removeLeftovers();

    QString folder_;
    StepHook hook_;
    common::db::Database db_; // holds writers off while it works
    bool locked_ = false;
    QString input_;           // what the compaction reads
    bool damaged_ = false;
    qint64 salvaged_ = 0;
};

// When "CheminBase.cfg" sets the programs to a database of another folder,
// the sentence that says which file the tool works on; empty otherwise.
QString otherFolderNote(const common::Paths &paths);

} // namespace utile
