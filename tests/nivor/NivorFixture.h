#pragma once
// A temporary program folder for the update program, with databases filled
// from SQL, a doctors file, the update program's file and a stand-in main
// program.
#include "tests/support/TestDirs.h"
#include "common/update/Folder.h"
#include "nivor/core/Progress.h"

#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

struct Practice {
    enum class Storage {
        Disk,
        Memory, // a memory file system when there is one: the runs of the fault tests sync nothing to disk
    };
    explicit Practice(Storage storage = Storage::Disk);
    QTemporaryDir root;
    common::update::Folder folder; // the program folder

    QString file(const QString &name) const { return folder.file(name); }
    // A database of the schema at `name`, holding the rows the statements
    // insert. A file made before the keys may repeat them.
    enum class Made { BeforeTheKeys, WithTheKeys };
    void database(const QString &name, const QStringList &sql, Made made = Made::BeforeTheKeys) const;
    void doctors(const QStringList &lines) const;
    void placeUpdateProgram() const; // a file named "Nivor"
    // "Labo": a script that appends a line to "labo-started.txt" when run.
    void placeStandInLabo() const;

    // The rows of a query, columns joined by "|", Null shown as "NULL".
    QStringList rows(const QString &name, const QString &sql) const;
    // Every row of every table, in table order.
    QStringList dump(const QString &name) const;
};

// A small practice in which every merge rule has rows: "Labo.mdb" the
// secretary's data, "Copie de Labo.mdb" the doctor's database, the doctors
// file, the update program and the update's mark, as the doctor's update
// command leaves them.
// The secretary's copy was made before the keys: with `repeats`, it holds
// three rows the doctor has in other letter case ("alpha", "dupont",
// "doliprane"), which his keys make his.
QStringList secretarySql(bool repeats = true);
QStringList doctorSql();
void writeSmallPractice(const Practice &p, bool repeats = true);

// The main program's start-up steps on the hand-over files; true when it
// would start the update program.
bool laboStartup(const common::update::Folder &folder);

// Records what a run shows.
struct RecordingProgress : nivor::Progress {
    void message(const QString &text) override { messages << text; }
    void count(int n) override { counts << nivor::countText(n); }
    void clearCount() override { counts << QString(); }
    QStringList messages;
    QStringList counts; // every value shown, "" when emptied
};
