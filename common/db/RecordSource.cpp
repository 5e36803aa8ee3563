#include "db/RecordSource.h"

namespace common::db {

RecordSource RecordSource::where(QAnyStringView column, const QVariant &value) const {
    RecordSource copy = *this;
    copy.tests_.push_back({def().position(column), value});
    return copy;
}

} // namespace common::db
