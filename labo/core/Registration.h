#pragma once
// What registering a doctor or a laboratory gave: registered; refused by the
// tables' keys, because the name was registered meanwhile (from another
// workstation) or because visiting rights of that name are still stored; or
// failed for another reason. Nothing is written unless registered.
#include "labo/core/DbFailure.h"

#include <QString>

namespace labo {

struct Registration {
    enum class Outcome { Registered, NameTaken, RightsLeft, Failed };
    Outcome outcome = Outcome::Failed;
    QString name;      // NameTaken: the name as it is stored
    QString other;     // RightsLeft: the laboratory or doctor of the rights still stored
    DbFailure failure; // Failed: why

    explicit operator bool() const { return outcome == Outcome::Registered; }
};

} // namespace labo
