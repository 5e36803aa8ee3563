#pragma once
// What a name typed for a doctor or a laboratory may hold: both are keys of
// the tables, lines of lists and of files.
#include <QString>
#include <QStringList>

namespace labo::names {

// A line feed, a carriage return, a tab, NUL or any other control
// character, a line or paragraph separator: the name would break the line
// of a list or of a file in two.
bool breaksTheLine(const QString &nom);

// The list holds the name already, blanks around it and letter case ignored.
bool alreadyListed(const QString &nom, const QStringList &listed);

} // namespace labo::names
