/*
 * Judges a name a door is about to store, in a fixed order: blank, then characters that break a
 * line, then a name already listed. Names are compared with surrounding spaces stripped, using the
 * database's text comparison.
 */
#include "labo/core/NameRules.h"

#include "common/db/Collation.h"

namespace labo::names {

Verdict judge(const QString &name, const QStringList &listed) {
    // A name of spaces only compares equal to the empty text under the database's comparison, so
    // it is taken as no answer.
    if (common::db::sameText(name, u""))
        return Verdict::Blank;
    // This test comes before the listed check, so a name with a tab is refused for the tab even
    // when a similar name is listed.
    if (breaksTheLine(name))
        return Verdict::BreaksTheLine;
    if (alreadyListed(name, listed))
        return Verdict::Listed;
    return Verdict::Free;
}

bool breaksTheLine(const QString &name) {
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

QString withoutBlanksAround(const QString &name) {
    // Only U+0020 is stripped; tabs and other controls are left for `breaksTheLine` to refuse.
    qsizetype first = 0, last = name.size();
    while (first < last && name[first] == u' ')
        ++first;
    while (last > first && name[last - 1] == u' ')
        --last;
    return name.mid(first, last - first);
}

bool sameName(const QString &a, const QString &b) {
    return common::db::sameText(withoutBlanksAround(a), withoutBlanksAround(b));
}

bool alreadyListed(const QString &name, const QStringList &listed) {
    for (const QString &l : listed)
        if (sameName(l, name))
            return true;
    return false;
}

QString breaksTheLineMessage(const QString &whose) {
    return QStringLiteral("Le nom d'%1 ne peut contenir ni retour à la ligne, ni tabulation, ni caractère de "
                          "contrôle.")
        .arg(whose);
}

} // namespace labo::names
