#pragma once
// The laboratories as the database knows them, and the small rules of the
// laboratories list: registering and deleting a laboratory, the quick search
// by first letters, today's line of a laboratory, the representative's photo.
#include "common/db/Database.h"
#include "labo/core/Registration.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

namespace labo::laboratories {

// Why a name (in upper case, as stored) cannot be given to a laboratory,
// new or renamed, in the program's words; empty when it can or when it is
// blank, which the commands take as no answer. A name is a line of the
// lists and the key of the rows.
QString nameRefusal(const QString &name, const QStringList &listed);

// Every laboratory of the `Labo` table, in the lists' order (French, letter
// case ignored); nullopt when the table cannot be read.
std::optional<QStringList> orderedNames(const common::db::Database &db);

// Adds the `Labo` row and its `Passage` row with every doctor, all or
// nothing. The keys refuse a laboratory registered meanwhile (NameTaken,
// with its stored name) and rights of the name still stored (RightsLeft).
Registration add(common::db::Database &db, const QString &laboratory, const QStringList &doctors);

// Deletes the laboratory's `Labo`, `Visite`, `Passage` and `Produit` rows,
// all or nothing. Its studies and its cancelled appointments stay.
bool remove(common::db::Database &db, const QString &laboratory, DbFailure *failure = nullptr);

// The first item (in list order) that begins with `prefix`, letter case
// ignored; -1 when none does.
int quickSearch(const QStringList &items, const QString &prefix);

// The laboratory of a line of today's appointments: what stands before the
// hour in brackets, without its blanks.
QString laboratoryOfTodayLine(const QString &line);

// Where `laboratory` stands among `names`: the name equal to it exactly, else the
// first one the database takes for it (letter case and blanks around
// ignored), as the update takes a secretary's "pfizer" for the doctor's
// "PFIZER" (appointments an earlier version of the update took keep her
// spelling); -1 when none.
int positionOf(const QStringList &names, const QString &laboratory);

// What the stored photo path gives: the one rule of the selection and of
// the photo chooser.
enum class Photo {
    NoPath,      // no path: no picture, nothing to say
    Shown,       // loaded
    Wrong,       // leads to no picture for good (gone from its folder, not a picture, not a
                 // regular file): the path is to be forgotten
    Unavailable, // cannot be read now (its folder not there, a path of another system, no
                 // permission): the path stays for when it can
};
Photo readPhoto(const QString &path, QImage *image);

} // namespace labo::laboratories
