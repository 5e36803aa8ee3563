#pragma once
// SQL text of the database layer, made from the fixed lists of tables and
// columns only, and the binding of values to it. Internal to the database
// layer.
#include "common/db/RecordSource.h"

#include <QAnyStringView>
#include <QByteArray>
#include <initializer_list>

struct sqlite3_stmt;

namespace common::db {

QByteArray quotedName(const char *name);
QByteArray selectSql(const RecordSource &s);
// The named columns only, without the rowid.
QByteArray selectSql(const RecordSource &s, std::initializer_list<QAnyStringView> columns);
// " WHERE "c" = ?n AND ..." with parameters numbered from `first`; empty for a whole table.
QByteArray whereSql(const RecordSource &s, int first = 1);
bool bindValue(sqlite3_stmt *st, int index, Kind kind, const QVariant &value);
void bindTests(sqlite3_stmt *st, const RecordSource &s, int first = 1);

} // namespace common::db
