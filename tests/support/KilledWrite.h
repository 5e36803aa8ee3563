#pragma once
// A program killed while the database layer makes a file through its
// scratch file, as a power cut or a kill would leave it.
#include <QString>
#include <QStringList>

// Starts making `finalPath` (as a copy or a compaction does) in a child
// process that dies in the middle of writing: its scratch file and the
// scratch's hot journal stay. The names left in the folder.
QStringList killWhileMaking(const QString &finalPath);
