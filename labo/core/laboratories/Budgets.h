#pragma once
// The budgets the laboratories offer for meetings and training, as typed on
// their cards.
#include "common/db/Database.h"

#include <QString>
#include <optional>
#include <vector>

namespace labo::laboratories {

struct Budget {
    QString laboratory;
    QString budget; // as typed: any text
};

// Every laboratory whose budget is not empty, in table order; nullopt when
// the table cannot be read (the connection's lastError() says why).
std::optional<std::vector<Budget>> budgets(const common::db::Database &db);

} // namespace labo::laboratories
