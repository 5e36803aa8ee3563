#pragma once
// Rows read whole from one table, kept compact (one text arena) so that a
// walk through a large table stays cheap. Each row keeps its rowid, which
// identifies it for later writes.
#include "common/db/Tables.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace common::db {

class Rows {
public:
    explicit Rows(Table table = Table::Labo);

    Table table() const { return table_; }
    int columnCount() const { return columns_; }
    int size() const { return int(rowids_.size()); }
    bool empty() const { return rowids_.empty(); }

    qint64 rowid(int row) const { return rowids_[size_t(row)]; }
    bool isNull(int row, int column) const { return cell(row, column).length < 0; }
    // Null and empty both read as the empty text.
    QString text(int row, int column) const;
    qint64 integer(int row, int column) const;
    // Null as an invalid QVariant; text as QString, yes/no as bool, counter as qint64.
    QVariant value(int row, int column) const;
    // The bytes the file held, as SQLite gives them as text; empty for Null.
    QByteArrayView bytes(int row, int column) const;
    // Where in this set a rowid lies, or -1.
    int indexOf(qint64 rowid) const;

    // Building.
    void appendFromStatement(sqlite3_stmt *st); // column 0 the rowid, then the table's columns
    void append(qint64 rowid, const std::vector<QVariant> &values);
    void set(int row, int column, const QVariant &value);
    // A cell of another set of the same table, byte for byte.
    void copy(int row, int column, const Rows &from, int fromRow);

private:
    struct Cell {
        quint32 offset;
        qint32 length; // -1 for Null
    };
    const Cell &cell(int row, int column) const { return cells_[size_t(row) * columns_ + column]; }
    Cell store(const char *data, int length);
    Cell storeValue(int column, const QVariant &value);

    Table table_;
    int columns_;
    std::vector<qint64> rowids_;
    std::vector<Cell> cells_;
    std::string arena_;
};

} // namespace common::db
