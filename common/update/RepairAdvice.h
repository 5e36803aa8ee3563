#pragma once
// What the update says of a database file it cannot use: which refusals the
// repair tool "Utile" mends, and where each of the two databases is mended.
#include "common/db/Database.h"
#include "common/db/Tables.h"

#include <QString>
#include <array>

namespace common::update {

// A secretary's copy made before these tables is merged without them.
inline constexpr std::array<common::db::Table, 2> TablesACopyMayLack{common::db::Table::Visite_Tmp,
                                                                     common::db::Table::Etude};

// Whether the repair tool mends a file refused as `error`: a damaged file,
// or one not of our schema exactly; not a missing, busy or read-only file,
// nor a folder or another special file.
bool repairToolMends(const QString &path, common::db::OpenError error);

// The secretary's copy: mended on her workstation, then copied again.
QString secretaryCopyRepairAdvice();
// The doctor's database, once it has the name "Labo.mdb" back: by the repair
// tool of the program folder (the main program may not start on it).
QString doctorsDatabaseRepairAdvice();

} // namespace common::update
