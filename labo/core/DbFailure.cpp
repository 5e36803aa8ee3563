#include "labo/core/DbFailure.h"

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

} // namespace labo
