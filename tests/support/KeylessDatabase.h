#pragma once
// A database as the programs made it before the tables' keys were unique
// indexes: the same tables, a plain index where each key now stands, and
// the schema version of that time. Such files are still in use, and their
// rows may repeat a key.
#include <QString>

// Turns a database of our schema into one made before the keys.
void removeKeys(const QString &path);
