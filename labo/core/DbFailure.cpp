#include "labo/core/DbFailure.h"

#include "platform/Prompts.h"

namespace labo {

QString DbFailure::explained() const {
    if (!damaged())
        return detail;
    return detail + QStringLiteral("\n\n") + common::db::repairAdvice();
}

QString failureMessage(const QString &what, const DbFailure &failure) {
    const QString why = failure.explained();
    return why.isEmpty() ? what : what + QStringLiteral("\n\n") + why;
}

QString writeBackMessage(const common::db::WriteBackFailure &f) {
    using common::db::Table;
    QString what;
    switch (f.table) {
    case Table::Labo:
        what = QStringLiteral("La fiche de %1 n'a pas pu être enregistrée.").arg(f.text("Labo"));
        break;
    case Table::Passage:
        what = QStringLiteral("Les droits de visite de %1 avec %2 n'ont pas pu être enregistrés.")
                   .arg(f.text("Labo"), f.text("Medecin"));
        break;
    case Table::Produit:
        what = QStringLiteral("Le commentaire du produit %1 de %2 n'a pas pu être enregistré.")
                   .arg(f.text("Produit"), f.text("Labo"));
        break;
    case Table::Etude:
        what = QStringLiteral("Le commentaire de l'étude %1 n'a pas pu être enregistré.").arg(f.text("NomEtude"));
        break;
    default:
        what = QStringLiteral("Les modifications n'ont pas pu être enregistrées.");
        break;
    }
    return failureMessage(what, {f.detail, f.kind});
}

void reportWriteBacks(common::db::DataControl &control, platform::Prompts *prompts) {
    if (!prompts) {
        control.setWriteBackFailed(nullptr);
        return;
    }
    control.setWriteBackFailed([prompts](const common::db::WriteBackFailure &f) {
        prompts->message(writeBackMessage(f), platform::MsgKind::Critical);
    });
}

} // namespace labo
