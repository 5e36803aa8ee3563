/*
 * Turns database failures into the French messages the user reads. A `DbFailure` adds repair
 * advice when the file is damaged. `writeBackMessage` and `changedElsewhereQuestion` describe a
 * failed or conflicting write-back, naming the record through `subjectOf`, the fields through
 * `fieldName` and the values through `shown`, one line per column. `reportWriteBacks` installs
 * callbacks on a `DataControl` that route these texts to the prompts, or to the warning log when
 * there are none.
 */
#include "labo/core/DbFailure.h"

#include "platform/services/Prompts.h"

#include <QHash>
#include <QtDebug>

namespace labo {

QString DbFailure::explained() const {
    // Repair advice is appended only for `FailureKind::Damaged`; every other kind returns the bare
    // detail.
    if (!damaged())
        return detail;
    return detail + QStringLiteral("\n\n") + common::db::repairAdvice();
}

QString failureMessage(const QString &what, const DbFailure &failure) {
    const QString why = failure.explained();
    // With nothing to explain, the message is `what` alone, with no trailing blank lines.
    return why.isEmpty() ? what : what + QStringLiteral("\n\n") + why;
}

namespace {

using common::db::Table;
using common::db::WriteBackFailure;

// The record as the user knows it, and the ending its adjectives take.
struct Subject {
    // `plural` picks "ont"/"a", and `ending` makes the participle agree: for `Passage`, "Les
    // droits … ont été modifiés".
    QString text;
    bool plural = false;
    QString ending; // "", "e", "s", "es"
};

// A table not listed falls back to a generic plural subject. `Produit` and `Etude` take no ending
// because their subject, "commentaire", is masculine singular.
Subject subjectOf(const WriteBackFailure &f) {
    switch (f.table) {
    case Table::Labo:
        return {QStringLiteral("La fiche de %1").arg(f.text("Labo")), false, QStringLiteral("e")};
    case Table::Passage:
        return {QStringLiteral("Les droits de visite de %1 avec %2").arg(f.text("Labo"), f.text("Medecin")), true,
                QStringLiteral("s")};
    case Table::Produit:
        return {QStringLiteral("Le commentaire du produit %1 de %2").arg(f.text("Produit"), f.text("Labo")), false,
                QString()};
    case Table::Etude:
        return {QStringLiteral("Le commentaire de l'étude %1").arg(f.text("NomEtude")), false, QString()};
    default:
        return {QStringLiteral("Les modifications"), true, QStringLiteral("es")};
    }
}

// A column under the name its field has on the window.
QString fieldName(const QString &column) {
    static const QHash<QString, QString> names{
        {QStringLiteral("Labo"), QStringLiteral("Laboratoire")},
        {QStringLiteral("Nom"), QStringLiteral("Délégué médical")},
        {QStringLiteral("Tel"), QStringLiteral("Téléphone")},
        {QStringLiteral("TelP"), QStringLiteral("Portable")},
        {QStringLiteral("CommuneVM"), QStringLiteral("Adresse du délégué")},
        {QStringLiteral("Adresse"), QStringLiteral("Adresse du laboratoire")},
        {QStringLiteral("Laboratoire"), QStringLiteral("Notes")},
        {QStringLiteral("Url"), QStringLiteral("Site web")},
        {QStringLiteral("Email"), QStringLiteral("E-mail")},
        {QStringLiteral("Mdp"), QStringLiteral("Mot de passe")},
        {QStringLiteral("Enfant"), QStringLiteral("Enfant(s)")},
        {QStringLiteral("Marie"), QStringLiteral("Marié(e)")},
        {QStringLiteral("Passage"), QStringLiteral("Visites annuelles autorisées")},
        {QStringLiteral("Abs"), QStringLiteral("Absent au dernier rendez-vous")},
        {QStringLiteral("DateAbs"), QStringLiteral("Date de l'absence")},
        {QStringLiteral("Etude_encours"), QStringLiteral("Etude en cours")},
        {QStringLiteral("Infos"), QStringLiteral("Commentaire")},
        {QStringLiteral("Commentaire"), QStringLiteral("Commentaire")},
    };
    // A column missing from the table is shown under its own name.
    return names.value(column, column);
}

// A value on one line, short enough for a message; the password never shows.
QString shown(const QString &column, const QVariant &v) {
    // The password test comes before any type test, so its value never appears, whatever it holds.
    if (column == QLatin1String("Mdp"))
        return QStringLiteral("(masqué)");
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("oui") : QStringLiteral("non");
    // `simplified` turns line breaks and runs of whitespace into single spaces, which keeps each
    // value on one line.
    QString t = v.toString().simplified();
    if (t.isEmpty())
        return QStringLiteral("(vide)");
    // A 75-character note shows its first 60 characters followed by "…".
    if (t.size() > 60)
        t = t.left(60) + QStringLiteral("…");
    return QStringLiteral("« ") + t + QStringLiteral(" »");
}

// One line a column: "- <field> : " and what `line` makes of this
// workstation's value and the stored one (empty when not known).
QString valueLines(const WriteBackFailure &f, QString (*line)(const QString &ours, const QString &stored)) {
    QStringList lines;
    // `columns`, `values` and `stored` are read at the same index. A vector shorter than `columns`
    // yields an empty string for that side rather than an out-of-range read.
    for (qsizetype i = 0; i < f.columns.size(); ++i) {
        const auto value = [&](const std::vector<QVariant> &of) {
            return size_t(i) < of.size() ? shown(f.columns[i], of[size_t(i)]) : QString();
        };
        lines << QStringLiteral("- ") + fieldName(f.columns[i]) + QStringLiteral(" : ") +
                     line(value(f.values), value(f.stored));
    }
    return lines.join(u'\n');
}

QString changedHeadline(const Subject &s) {
    // For a laboratory card this gives "La fiche de X a été modifiée entre-temps sur un autre
    // poste".
    return s.text + (s.plural ? QStringLiteral(" ont") : QStringLiteral(" a")) + QStringLiteral(" été modifié") +
           s.ending + QStringLiteral(" entre-temps sur un autre poste");
}

} // namespace

QString writeBackMessage(const WriteBackFailure &f) {
    const Subject s = subjectOf(f);
    using Cause = WriteBackFailure::Cause;
    // A conflict reached here was not put to anyone. The text says the stored values are kept and
    // lists this workstation's lost values next to the stored ones.
    if (f.cause == Cause::ChangedElsewhere) // nobody could be asked
        return changedHeadline(s) + QStringLiteral(" : les valeurs enregistrées sont gardées.\n") +
               QStringLiteral("Valeurs de ce poste non enregistrées :\n") +
               valueLines(f, [](const QString &ours, const QString &stored) {
                   return ours + QStringLiteral(" (enregistré : ") + stored + u')';
               });
    const QString what = s.text + (s.plural ? QStringLiteral(" n'ont") : QStringLiteral(" n'a")) +
                         QStringLiteral(" pas pu être enregistré") + s.ending + u'.';
    // For a row that is gone, there is nothing stored to compare, so only this workstation's
    // values are listed, after the layer's detail.
    if (f.cause == Cause::Gone)
        return what + QStringLiteral("\n\n") + f.detail + QStringLiteral("\nNon enregistré :\n") +
               valueLines(f, [](const QString &ours, const QString &) { return ours; });
    // Any other cause goes through `failureMessage`, so a damaged file also gets its repair
    // advice.
    return failureMessage(what, {f.detail, f.kind});
}

QString changedElsewhereQuestion(const WriteBackFailure &f) {
    // Each field line reads "stored value on the other workstation, ours on this one", followed by
    // the database layer's explanation of what each answer does.
    return changedHeadline(subjectOf(f)) + QStringLiteral(" :\n") +
           valueLines(f,
                      [](const QString &ours, const QString &stored) {
                          return stored + QStringLiteral(" sur l'autre poste, ") + ours +
                                 QStringLiteral(" sur ce poste");
                      }) +
           QStringLiteral("\n\n") + common::db::overwriteOrReloadChoice();
}

void reportWriteBacks(common::db::DataControl &control, platform::Prompts *prompts) {
    if (!prompts) {
        // No conflict handler is installed, and failures are only logged as warnings, since no
        // window is left to show them.
        control.setChangedElsewhere(nullptr);
        control.setWriteBackFailed([](const WriteBackFailure &f) { qWarning().noquote() << writeBackMessage(f); });
        return;
    }
    // The callbacks keep the raw `prompts` pointer. It must stay valid while the control can still
    // call them, or until this is called again with nullptr.
    control.setWriteBackFailed(
        [prompts](const WriteBackFailure &f) { prompts->message(writeBackMessage(f), platform::MsgKind::Critical); });
    control.setChangedElsewhere(
        [prompts](const WriteBackFailure &f) { return prompts->question(changedElsewhereQuestion(f)); });
}

} // namespace labo
