#include "labo/core/NameRules.h"

namespace labo::names {

bool breaksTheLine(const QString &nom) {
    for (const QChar c : nom)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

bool alreadyListed(const QString &nom, const QStringList &listed) {
    const QString cle = nom.trimmed().toUpper();
    for (const QString &l : listed)
        if (l.trimmed().toUpper() == cle)
            return true;
    return false;
}

} // namespace labo::names
