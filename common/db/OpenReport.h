#pragma once
// What opening a database found that the user must be told, though the file
// is used: keys its rows repeat, and objects in it that are not ours.
#include "common/db/Tables.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace common::db {

// A key the file lacks because its rows repeat it: the table takes further
// repeats until the rows are set right. Nothing was removed.
struct RepeatedKey {
    Table table;
    qint64 extraRows = 0; // rows beyond the first of each repeated value
};

struct OpenReport {
    std::vector<RepeatedKey> repeatedKeys;
    // Triggers, views, tables and indexes the file holds beside ours, named
    // in French ("déclencheur « x »"). They never run: every connection
    // turns triggers and views off.
    QStringList foreignObjects;
    // SQLite's message when the keys could not be given for another reason
    // than rows repeating them (a damaged file, a full disk).
    QString keysError;
    // Tables the file lacks that the open let it lack (OpenOptions::mayLack).
    std::vector<Table> missingTables;
    // The whole in French, naming the file and what to do; empty when the
    // file holds our schema exactly (the tables it may lack aside).
    QString message;

    bool isEmpty() const { return message.isEmpty(); }
};

} // namespace common::db
