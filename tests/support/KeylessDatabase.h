#pragma once
// A database as the programs made it before the tables' keys were unique
// indexes: the same tables, a plain index where each key now stands, the
// indexes that changed since in their former form, and the schema version
// of that time. Such files are still in use, and their
// rows may repeat a key.
#include <QString>
#include <QStringList>
#include <QVariant>

// Turns a database of our schema into one made before the keys, then runs
// the statements on it, as the programs of that time could write rows.
void removeKeys(const QString &path, const QStringList &sql = {});

// Runs the statements in one transaction, without the database layer.
void execRaw(const QString &path, const QStringList &sql);

// A column of the first row of a query on the file, without the database
// layer (which would give the file its keys); Null as an invalid QVariant.
QVariant rawValue(const QString &path, const QString &sql);
