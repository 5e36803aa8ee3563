#pragma once
// A program folder holding a "Labo.mdb" with rows in every table, and the
// means to damage it, to hold it from another connection, and to read its
// contents back.
#include "tests/support/TestDirs.h"

#include <QMap>
#include <QString>
#include <ostream>

struct sqlite3;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

struct UtileFolder {
    UtileFolder();
    TestDirs dirs;
    QString folder() const { return dirs.paths.programDir; }
    QString file(const QString &name) const { return dirs.program(name); }
    QString base() const;

    // Every row of every table, as text, keyed by table name.
    static QMap<QString, QStringList> contents(const QString &path);
    // Names in the program folder, hidden ones included.
    QStringList names() const;
    // The damaged files kept under a name of their own.
    QStringList keptDamaged() const;
};

// Fills an empty database file of the schema with `visits` appointments and
// a few rows in every other table.
void fillDatabase(const QString &path, int visits = 2000);

// Overwrites one leaf page in the middle of the Visite table with garbage;
// returns the rows that page held.
int damageVisiteLeaf(const QString &path);

// A second connection holding the file: a read (shared) or write (reserved) transaction.
class Holder {
public:
    Holder(const QString &path, bool write);
    ~Holder();

private:
    sqlite3 *db_ = nullptr;
};
