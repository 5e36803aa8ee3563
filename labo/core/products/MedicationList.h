#pragma once
// The practice's medication list, "Medoc.txt" of the database folder: one
// name a line as the user typed it. The list on the window shows each line
// in upper case; the file is changed first, and the list only once the file
// holds the change.
#include <QString>
#include <QStringList>
#include <optional>

namespace labo::products {

// Upper case as the medication list and the products write it: letter by
// letter, so that a name keeps its letters ("ß" stays, where
// QString::toUpper would write "SS") and compares as the database compares.
QString upper(const QString &text);

// The entries of the file, in upper case and in the file's order; empty when
// there is no file, nullopt when it cannot be read.
std::optional<QStringList> readMedications(const QString &path);

// "12 médicaments listés".
QString countCaption(int count);

// Adds the name as typed at the end of the file (made when missing); false,
// with the file as it was, when it could not be written.
bool addMedication(const QString &path, const QString &typed);

// Removes from the file every line equal to `entry`, letter case ignored,
// keeping the others as they are and in their order (lines added meanwhile
// by another workstation among them). A missing file has nothing to remove.
// False, with the file as it was, when it could not be read or written.
bool removeMedication(const QString &path, const QString &entry);

} // namespace labo::products
