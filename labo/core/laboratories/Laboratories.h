#pragma once
// The laboratories as the database knows them, and the small rules of the
// laboratories list: registering and deleting a laboratory, the quick search
// by first letters, today's line of a laboratory, the representative's photo.
#include "common/db/Database.h"
#include "labo/core/Registration.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace labo::laboratories {

// Adds the `Labo` row and its `Passage` row with every doctor, all or
// nothing. The keys refuse a laboratory registered meanwhile (NameTaken,
// with its stored name) and rights of the name still stored (RightsLeft).
Registration add(common::db::Database &db, const QString &labo, const QStringList &doctors);

// Deletes the laboratory's `Labo`, `Visite`, `Passage` and `Produit` rows,
// all or nothing. Its studies and its cancelled appointments stay.
bool remove(common::db::Database &db, const QString &labo, DbFailure *failure = nullptr);

// The first item (in list order) that begins with `debut`, letter case
// ignored; -1 when none does.
int quickSearch(const QStringList &items, const QString &debut);

// The laboratory of a line of today's appointments: what stands before the
// hour in brackets, without its blanks.
QString laboratoryOfTodayLine(const QString &ligne);

// What the stored photo path gives.
enum class Photo {
    NoPath,     // no path: no picture, nothing to say
    Shown,      // loaded
    Gone,       // the file is gone from a folder that is there: the path is to be forgotten
    Unreadable, // anything else (folder not there, not a regular file, not a picture): the path stays
};
Photo readPhoto(const QString &chemin, QImage *image);

} // namespace labo::laboratories
