#pragma once
// The maintenance commands' work on the database: purging a doctor's year,
// emptying the cancelled appointments, renaming a laboratory. Each is one
// transaction: a failure changes nothing.
#include "common/db/Database.h"
#include "labo/core/DbFailure.h"

#include <QString>

namespace labo::options {

struct Purge {
    bool ok = false;
    qint64 count = 0; // rows deleted
    DbFailure failure; // when !ok
};

// Deletes the doctor's appointments whose year is `year`, compared as typed.
Purge purgeYear(common::db::Database &db, const QString &doctor, const QString &year);

// Empties `Visite_Tmp`, every doctor's cancellations.
Purge purgeCancelled(common::db::Database &db);
// Whether `Visite_Tmp` holds a cancellation to purge.
Read<bool> anyCancelled(const common::db::Database &db);

// The new name a typed answer gives: upper case, blanks kept; empty when the
// answer holds nothing but blanks.
QString newLaboratoryName(const QString &answer);

enum class Rename { Done, Duplicate, RowsLeft, Failed };

struct Renaming {
    Rename outcome = Rename::Failed;
    common::db::Table rowsLeftIn = common::db::Table::Labo; // RowsLeft: the table whose key refused
    DbFailure failure;                                       // Failed: why
};

// Gives the laboratory `oldName` the name `newName` in `Labo`, `Visite`,
// `Passage`, `Produit` and `Etude`; `Visite_Tmp` keeps the former name.
// Refused when another laboratory already bears the new name as the database
// compares names (letter case and trailing blanks ignored), and when rows of
// the new name left without their laboratory (rights, appointments,
// products) would repeat a key of the renamed ones.
Renaming renameLaboratory(common::db::Database &db, const QString &oldName, const QString &newName);

} // namespace labo::options
