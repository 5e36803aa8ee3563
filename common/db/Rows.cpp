/*
 * Keeps a table's rows as a flat row-major vector of cells, columnCount cells per row, each an
 * offset and a length into one shared string arena, with length -1 marking Null. Rows enter
 * through appendFromStatement, which stores SQLite's text for each column, or through append,
 * which turns QVariants into UTF-8 text or decimal digits. Readers parse those bytes back by the
 * column's kind. set and copy only ever append new bytes to the arena, so a replaced value's old
 * bytes stay in it.
 */
#include "common/db/Rows.h"

#include <charconv>
#include <sqlite3.h>

namespace common::db {

Rows::Rows(Table table) : table_(table), columns_(tableDef(table).columnCount()) {}

QString Rows::text(int row, int column) const {
    const Cell &c = cell(row, column);
    // Length 0 (empty) and -1 (Null) both end here, so both read as the empty text.
    if (c.length <= 0)
        return QString();
    return QString::fromUtf8(arena_.data() + c.offset, c.length);
}

qint64 Rows::integer(int row, int column) const {
    const Cell &c = cell(row, column);
    qint64 v = 0;
    // from_chars stops at the first non-digit and leaves v untouched on no number or overflow:
    // "12x" reads 12, "abc" reads 0.
    if (c.length > 0)
        std::from_chars(arena_.data() + c.offset, arena_.data() + c.offset + c.length, v);
    return v;
}

QVariant Rows::value(int row, int column) const {
    if (isNull(row, column))
        return {};
    switch (tableDef(table_).kind(column)) {
    case Kind::Text:
        return text(row, column);
    case Kind::YesNo:
        // Yes/no is held as decimal text such as "0" or "1"; any nonzero number reads as true.
        return integer(row, column) != 0;
    case Kind::Counter:
        return integer(row, column);
    }
    return {};
}

QByteArrayView Rows::bytes(int row, int column) const {
    const Cell &c = cell(row, column);
    return c.length > 0 ? QByteArrayView(arena_.data() + c.offset, c.length) : QByteArrayView();
}

// A linear scan that returns the first match, so its cost grows with the number of rows.
int Rows::indexOf(qint64 rowid) const {
    for (size_t i = 0; i < rowids_.size(); ++i)
        if (rowids_[i] == rowid)
            return int(i);
    return -1;
}

Rows::Cell Rows::store(const char *data, int length) {
    // The offset is taken before the append, so it points at the first byte written.
    const Cell c{quint32(arena_.size()), length};
    arena_.append(data, size_t(length));
    return c;
}

Rows::Cell Rows::storeValue(int column, const QVariant &value) {
    if (!value.isValid())
        return {0, -1};
    if (tableDef(table_).kind(column) == Kind::Text) {
        const QByteArray u = value.toString().toUtf8();
        return store(u.constData(), int(u.size()));
    }
    // Non-text kinds are held as decimal digits so that integer() can read them back: true becomes
    // "1", and a value that does not convert becomes "0".
    const QByteArray n = QByteArray::number(value.toLongLong());
    return store(n.constData(), int(n.size()));
}

void Rows::appendFromStatement(sqlite3_stmt *st) {
    rowids_.push_back(sqlite3_column_int64(st, 0));
    for (int c = 0; c < columns_; ++c) {
        // Column 0 of the statement is the rowid, so table column c sits at statement column c +
        // 1.
        if (sqlite3_column_type(st, c + 1) == SQLITE_NULL) {
            cells_.push_back({0, -1});
            continue;
        }
        // sqlite3_column_text is called before sqlite3_column_bytes, so the length counts the
        // bytes of that UTF-8 text.
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, c + 1));
        cells_.push_back(store(p, sqlite3_column_bytes(st, c + 1)));
    }
}

void Rows::append(qint64 rowid, const std::vector<QVariant> &values) {
    rowids_.push_back(rowid);
    for (int c = 0; c < columns_; ++c)
        cells_.push_back(storeValue(c, c < int(values.size()) ? values[size_t(c)] : QVariant()));
}

void Rows::set(int row, int column, const QVariant &value) {
    cells_[size_t(row) * columns_ + column] = storeValue(column, value);
}

void Rows::copy(int row, int column, const Rows &from, int fromRow) {
    const Cell &c = from.cell(fromRow, column);
    // The bytes are copied into this arena, because the offsets of `from` only mean something in
    // its own arena.
    cells_[size_t(row) * columns_ + column] =
        c.length < 0 ? Cell{0, -1} : store(from.arena_.data() + c.offset, c.length);
}

} // namespace common::db
