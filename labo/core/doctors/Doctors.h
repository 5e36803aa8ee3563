#pragma once
// The doctors as the database and the doctors file know them: registering
// one with his visiting rights, deleting one with his appointments. Each
// change of the tables and of "Medecin.ini" is made as one: the file changes
// last, inside the transaction, so a failure on either side leaves both as
// they were.
#include "common/db/Database.h"
#include "labo/core/Registration.h"

#include <QString>
#include <QStringList>

namespace labo::doctors {

// The doctors list as the window shows it: the names of the doctors file in
// capitals, in French order.
QStringList listedNames(const QStringList &names);

// Why a name cannot be given to a new doctor, in the program's words; empty
// when it can or when it is blank, which the command takes as no answer. A
// doctor's name goes into file names and settings keys, and a name already
// listed would double him and his visiting rights.
QString nameRefusal(const QString &name, const QStringList &listedDoctors);

// Adds a `Passage` row for the doctor (in upper case) with every laboratory,
// and the name as typed at the end of the doctors file. A doctor the file
// names by then (registered from another workstation) is NameTaken; rights
// of that name still stored are RightsLeft.
Registration add(common::db::Database &db, const QString &doctorsFile, const QString &name,
                 const QStringList &laboratories);

// Deletes the doctor's appointments and visiting rights and the lines of the
// doctors file that name him (letter case ignored), the file itself when no
// doctor is left. `remaining`: the lines kept.
bool remove(common::db::Database &db, const QString &doctorsFile, const QString &doctor,
              QStringList *remaining, DbFailure *failure = nullptr);

} // namespace labo::doctors
