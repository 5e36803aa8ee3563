#include "labo/core/NameRules.h"

#include "common/db/Collation.h"

namespace labo::names {

Verdict judge(const QString &nom, const QStringList &listed) {
    if (common::db::sameText(nom, u""))
        return Verdict::Blank;
    if (breaksTheLine(nom))
        return Verdict::BreaksTheLine;
    if (alreadyListed(nom, listed))
        return Verdict::Listed;
    return Verdict::Free;
}

bool breaksTheLine(const QString &nom) {
    for (const QChar c : nom)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

QString withoutBlanksAround(const QString &nom) {
    qsizetype debut = 0, fin = nom.size();
    while (debut < fin && nom[debut] == u' ')
        ++debut;
    while (fin > debut && nom[fin - 1] == u' ')
        --fin;
    return nom.mid(debut, fin - debut);
}

bool sameName(const QString &a, const QString &b) {
    return common::db::sameText(withoutBlanksAround(a), withoutBlanksAround(b));
}

bool alreadyListed(const QString &nom, const QStringList &listed) {
    for (const QString &l : listed)
        if (sameName(l, nom))
            return true;
    return false;
}

QString breaksTheLineMessage(const QString &whose) {
    return QStringLiteral("Le nom d'%1 ne peut contenir ni retour à la ligne, ni tabulation, ni caractère de "
                          "contrôle.")
        .arg(whose);
}

} // namespace labo::names
