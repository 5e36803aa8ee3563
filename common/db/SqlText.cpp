/*
 * Builds the SELECT text for a RecordSource and binds its test values. The WHERE clause numbers
 * its parameters ?N starting at `first`, and bindTests counts from its own `first` the same way,
 * so the two must be given the same number for each value to land on its placeholder. Column names
 * come from the table definition by position and pass through quotedName; orders name either a
 * column or the rowid.
 */
#include "common/db/SqlText.h"

#include <sqlite3.h>

namespace common::db {

QByteArray quotedName(const char *name) { return '"' + QByteArray(name) + '"'; }

namespace {
// Appends FROM, then the WHERE clause of the tests, then the orders in the sequence the source
// gives them.
QByteArray fromSql(const RecordSource &s) {
    const TableDef &d = s.def();
    QByteArray sql = " FROM " + quotedName(d.name) + whereSql(s);
    for (size_t i = 0; i < s.orders().size(); ++i) {
        const RecordSource::Order &o = s.orders()[i];
        // The first order writes " ORDER BY " and each later one ", ": two orders may give ORDER
        // BY "A", rowid DESC.
        sql += (i ? ", " : " ORDER BY ") + (o.position == RecordSource::RowidPosition
                                                ? QByteArray("rowid")
                                                : quotedName(d.columns[size_t(o.position)].name));
        if (o.descending)
            sql += " DESC";
    }
    return sql;
}
} // namespace

QByteArray selectSql(const RecordSource &s) {
    // Puts the rowid first and then every column in definition order, the layout
    // appendFromStatement expects.
    QByteArray sql = "SELECT rowid";
    for (const ColumnDef &c : s.def().columns)
        sql += ", " + quotedName(c.name);
    return sql + fromSql(s);
}

QByteArray selectSql(const RecordSource &s, std::initializer_list<QAnyStringView> columns) {
    QByteArray sql = "SELECT ";
    for (QAnyStringView c : columns)
        sql += (sql.size() > 7 ? ", " : "") + quotedName(s.def().columns[size_t(s.def().position(c))].name);
    return sql + fromSql(s);
}

QByteArray whereSql(const RecordSource &s, int first) {
    QByteArray sql;
    // With first = 3 and two tests this gives WHERE "A" = ?3 AND "B" = ?4.
    int n = first;
    for (const RecordSource::Test &t : s.tests()) {
        sql += sql.isEmpty() ? " WHERE " : " AND ";
        sql += quotedName(s.def().columns[size_t(t.position)].name) + " = ?" + QByteArray::number(n++);
    }
    return sql;
}

bool bindValue(sqlite3_stmt *st, int index, Kind kind, const QVariant &value) {
    if (kind == Kind::YesNo) // never Null: an absent value is "no"
        return sqlite3_bind_int(st, index, value.isValid() && value.toBool() ? 1 : 0) == SQLITE_OK;
    if (!value.isValid())
        return sqlite3_bind_null(st, index) == SQLITE_OK;
    if (kind == Kind::Counter) {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        // A counter value that does not convert to a number is bound as Null.
        return (ok ? sqlite3_bind_int64(st, index, n) : sqlite3_bind_null(st, index)) == SQLITE_OK;
    }
    const QByteArray u = value.toString().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, since `u` is destroyed when this function
    // returns.
    return sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

void bindTests(sqlite3_stmt *st, const RecordSource &s, int first) {
    int n = first;
    for (const RecordSource::Test &t : s.tests())
        bindValue(st, n++, s.def().kind(t.position), t.value);
}

} // namespace common::db
