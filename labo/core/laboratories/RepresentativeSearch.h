#pragma once
// Finding a laboratory from its representative's name.
#include "common/db/Database.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace labo::laboratories {

struct Representatives {
    QStringList names; // every name that is not empty, one per laboratory, in alphabetical order
    int laboratories = 0; // every laboratory, with a representative's name or not
};

// Nullopt when the table cannot be read (the connection's lastError()).
std::optional<Representatives> representatives(const common::db::Database &db);

// The laboratory of the first row, in table order, whose representative
// bears this name (letter case and trailing blanks ignored); empty when no
// row does any more; nullopt when the table cannot be read.
std::optional<QString> laboratoryOfRepresentative(const common::db::Database &db, const QString &name);

} // namespace labo::laboratories
