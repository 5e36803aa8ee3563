#pragma once
// The doctor's appointments of one month, as the month's list shows them:
// " " + day + six blanks + laboratory, in the list's order (by day, then by
// laboratory), and the heading above the list.
#include "common/db/Database.h"
#include "labo/core/DbFailure.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace labo::absences {

QString monthLine(const QString &day, const QString &laboratory);
// "Mars 2004 : 12 laboratoire(s)".
QString monthHeading(const QString &month, const QString &year, int count);

// The month is its French name ("Mars"). No line while the database is not
// open.
Read<QStringList> monthLines(const common::db::Database &base, const QString &doctor, const QString &month,
                             const QString &year);

} // namespace labo::absences
