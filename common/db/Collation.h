#pragma once
// How text compares in every query and index: trailing blanks are dropped,
// then letters compare case-folded (Unicode simple folding), so "é" equals
// "É" but not "e". The order is the folded code points', a total order, so
// the collation is symmetric and transitive as SQLite requires.
#include <QByteArray>
#include <QStringView>

struct sqlite3;

namespace common::db {

// The name the schema gives the collation. Every connection must register it
// before touching an index: files holding it cannot be written by a
// connection that lacks it (the sqlite3 shell among them).
inline constexpr const char *CollationName = "RTRIMFOLD";

// <0, 0 or >0 as a sorts before, equals or sorts after b. Bytes are UTF-8.
int compareUtf8(const char *a, int na, const char *b, int nb);
int compareText(QStringView a, QStringView b);
inline bool sameText(QStringView a, QStringView b) { return compareText(a, b) == 0; }

// A key for hashing: two texts compare equal exactly when their keys are equal.
QByteArray collationKey(const char *s, int n);

// Registers the collation on a connection; false when SQLite refused it.
bool registerCollation(sqlite3 *db);

} // namespace common::db
