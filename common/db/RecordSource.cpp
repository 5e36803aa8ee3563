/*
 * Each method returns a modified copy of the source, leaving the original untouched, so calls
 * chain and one base source can be narrowed several ways.
 */
#include "common/db/RecordSource.h"

namespace common::db {

RecordSource RecordSource::where(QAnyStringView column, const QVariant &value) const {
    RecordSource copy = *this;
    // The column name becomes its position once, here.
    copy.tests_.push_back({def().position(column), value});
    return copy;
}

RecordSource RecordSource::orderBy(QAnyStringView column, bool descending) const {
    RecordSource copy = *this;
    copy.orders_.push_back({def().position(column), descending});
    return copy;
}

RecordSource RecordSource::inTableOrder() const {
    RecordSource copy = *this;
    // The rowid is the last sort key, ascending.
    copy.orders_.push_back({RowidPosition, false});
    return copy;
}

} // namespace common::db
