#pragma once
// The one rule of every door that registers or renames a name: a doctor, a
// laboratory (new or renamed), a medication, a laboratory's product. Each
// name is a key of the tables, a line of a list and of a file, and the
// database compares names with trailing blanks and letter case ignored.
#include <QString>
#include <QStringList>

namespace labo::names {

enum class Verdict {
    Free,
    Blank,         // nothing but blanks: the database's empty name, taken as no answer
    BreaksTheLine, // see breaksTheLine
    Listed,        // see alreadyListed
};
// `name` as the door stores it; `listed`: the names it may not repeat.
Verdict judge(const QString &name, const QStringList &listed);

// A line feed, a carriage return, a tab, NUL or any other control
// character, a line or paragraph separator: the name would break the line
// of a list or of a file in two.
bool breaksTheLine(const QString &name);

// Two names are one when they differ only by blanks around them and by
// letter case, letters folded as the database folds them.
bool sameName(const QString &a, const QString &b);
bool alreadyListed(const QString &name, const QStringList &listed);

// The name without the blanks around it, where a door drops them.
QString withoutBlanksAround(const QString &name);

// The refusal of a name that would break a line; `whose`: "un laboratoire"...
QString breaksTheLineMessage(const QString &whose);

} // namespace labo::names
