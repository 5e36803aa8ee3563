#pragma once
// What a query reads: every column of the rows of one table whose columns
// equal given values (tests joined by "and"), in no particular order unless
// an order is given (for long lists the index can deliver sorted). The
// values always reach SQLite as parameters. Text compares ignoring letter
// case and trailing blanks; a Null column matches no value.
#include "common/db/Tables.h"

#include <QVariant>
#include <vector>

namespace common::db {

class RecordSource {
public:
    struct Test {
        int position;
        QVariant value;
    };

    RecordSource() = default; // no source: a data control that was never pointed anywhere
    RecordSource(Table table) : table_(table), valid_(true) {} // the whole table

    // A copy with one more equality test. The column must belong to the
    // table (std::invalid_argument otherwise: a programming error).
    RecordSource where(QAnyStringView column, const QVariant &value) const;
    // A copy whose rows come sorted on one more column (text in the
    // collation's order). Counts, updates and deletes ignore the order.
    RecordSource orderBy(QAnyStringView column, bool descending = false) const;
    // A copy whose rows come, after any order already given, in table
    // order: the order in which they were added.
    RecordSource inTableOrder() const;

    bool isValid() const { return valid_; }
    Table table() const { return table_; }
    const TableDef &def() const { return tableDef(table_); }
    bool isWholeTable() const { return tests_.empty(); }
    const std::vector<Test> &tests() const { return tests_; }
    struct Order {
        int position; // RowidPosition: the table order
        bool descending;
    };
    static constexpr int RowidPosition = -1;
    const std::vector<Order> &orders() const { return orders_; }

private:
    Table table_ = Table::Labo;
    bool valid_ = false;
    std::vector<Test> tests_;
    std::vector<Order> orders_;
};

// Named column values for inserts and updates.
using Fields = std::vector<std::pair<QString, QVariant>>;

} // namespace common::db
