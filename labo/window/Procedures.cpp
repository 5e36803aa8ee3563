/*
 * Gives each Procedure a fixed string name and keeps the handlers in a string-keyed registry,
 * created under the category "procedure" with the names of the awaited procedures. Handlers are
 * registered and run by name. The one-argument form gets its argument through the member
 * argument_, which run(p, argument) sets for the length of the call and then restores.
 */
#include "labo/window/Procedures.h"

#include "labo/window/AwaitedHandlers.h"

#include <utility>

namespace labo {

QString procedureName(Procedure p) {
    switch (p) {
    case Procedure::Affiche_Agenda: return QStringLiteral("Affiche_Agenda");
    case Procedure::Affiche_Dates_RV: return QStringLiteral("Affiche_Dates_RV");
    case Procedure::Affiche_RV_Jour_et_Historique: return QStringLiteral("Affiche_RV_Jour_et_Historique");
    case Procedure::AfficheProduits: return QStringLiteral("AfficheProduits");
    case Procedure::CompteRV_annuel: return QStringLiteral("CompteRV_annuel");
    case Procedure::Labo_Par_Produit: return QStringLiteral("Labo_Par_Produit");
    case Procedure::Existe_Etude: return QStringLiteral("Existe_Etude");
    }
    // Reached only for a value outside the named enumerators, which gets an empty name.
    return {};
}

namespace {
// The names of awaitedProcedures, handed to the registry at construction.
QSet<QString> awaited() {
    QSet<QString> names;
    for (Procedure p : awaitedProcedures)
        names.insert(procedureName(p));
    return names;
}
} // namespace

Procedures::Procedures() : registry_(QStringLiteral("procedure"), awaited()) {}

void Procedures::on(Procedure p, std::function<void()> handler) { registry_.on(procedureName(p), std::move(handler)); }

bool Procedures::registered(Procedure p) const { return registry_.registered(procedureName(p)); }

std::function<void()> Procedures::handler(Procedure p) const { return registry_.handler(procedureName(p)); }

void Procedures::on(Procedure p, std::function<void(const QString &)> handler) {
    // The registry holds only argument-less handlers, so the wrapper reads whatever argument
    // run(p, argument) left in argument_.
    registry_.on(procedureName(p), [this, h = std::move(handler)] {
        const QString argument = argument_; // a nested call may change it
        h(argument);
    });
}

// The argument-less run: a one-argument handler run this way gets whatever argument_ currently
// holds.
void Procedures::run(Procedure p) const { registry_.run(procedureName(p)); }

void Procedures::run(Procedure p, const QString &argument) const {
    // Saves the current argument and puts it back after the run. If run(A, "x") calls run(B, "y"),
    // argument_ holds "x" again once B returns.
    const QString before = std::exchange(argument_, argument);
    registry_.run(procedureName(p));
    argument_ = before;
}

} // namespace labo
