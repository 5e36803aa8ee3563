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
#include "utile/Salvage.h"

#include <QString>
#include <functional>
#include <optional>

namespace utile {

enum class Step {
    Open,       // open "Labo.mdb" and check its tables
    Lock,       // the file locked as by an exclusive transaction (a short wait), then writers held off
    Check,      // our schema exactly, and PRAGMA quick_check
    Salvage,    // the rows of a damaged (or foreign-shaped) file into a scratch file
    RemoveNew,  // a "New.mdb" left by an earlier run
    Compact,    // VACUUM INTO "New.mdb", synced (a rebuilt file is renamed "New.mdb")
    Verify,     // quick_check and row counts of "New.mdb" against its source
    KeepOld,    // a second name for "Labo.mdb" (or a copy where names cannot be shared)
    KeepDamaged, // when data was lost, a name of its own for the damaged file
    ReplaceOld, // the second name becomes "ancien_Labo.mdb"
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

    // Checks the file; when it is damaged, or holds more or other than our
    // schema, its rows read page by page become the input of the
    // compaction (the file itself is not touched).
    Outcome repair();
    bool wasDamaged() const { return damaged_; }
    // What the rebuild found, when there was one.
    const std::optional<SalvageResult> &salvage() const { return salvage_; }
    // The damaged file's own name, kept when data was lost; empty otherwise.
    QString keptDamaged() const { return kept_; }

    // Compacts, checks and puts the result in place; a file that is not
    // exactly our schema is rebuilt first. On success the message is
    // empty, or says what the rebuild found and lost.
    Outcome compact();

    // Lets the database go and removes the scratch files.
    void release();

    // At the tool's start, once it holds the database: what its killed runs
    // left (scratch files, a whole "New.mdb", names of "Labo.mdb" made for
    // an exchange that never took place). Nothing while another program
    // holds the database: it may be another run of the tool at work.
    void removeWhatKilledRunsLeft();

private:
    Outcome acquire();
    Outcome fail(const QString &message);
    int hook(Step s) const { return hook_ ? hook_(s) : 0; }
    QString file(const QString &name) const;
    bool keepsItsShape() const;
    sqlite3 *readable() const; // the connection SQLite reads the file through, when it can
    Outcome rebuild();
    Outcome verifyNew();
    Outcome swap();
    int secondName(const QString &name, bool replace, bool copy, QString *error);
    QString report() const;
    void removeLeftovers();

    QString folder_;
    StepHook hook_;
    sqlite3 *lock_ = nullptr;  // holds writers off while it works, even on a file SQLite refuses
    bool held_ = false;        // writers are held off: the scratch files in the folder are ours
    common::db::Database db_;  // the file's tables, when SQLite can read them
    sqlite3 *plain_ = nullptr; // the file, when SQLite reads it but its tables are not ours
    QString refusal_;          // why the database layer took the file for none of ours
    QString input_;            // what the compaction reads
    bool checked_ = false;     // the file was checked (and rebuilt when needed)
    bool damaged_ = false;
    std::optional<SalvageResult> salvage_;
    QString kept_;
};

// When "CheminBase.cfg" sets the programs to a database of another folder,
// the sentence that says which file the tool works on; empty otherwise.
QString otherFolderNote(const common::Paths &paths);

} // namespace utile
