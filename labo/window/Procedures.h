#pragma once
// The main window's public procedures, called across concerns. The concern
// that owns one registers it; a call to one that nobody registered is loud
// (platform::HandlerRegistry), and those whose owners come later are listed
// in AwaitedHandlers.h.
#include "platform/HandlerRegistry.h"

#include <QString>
#include <functional>

namespace labo {

enum class Procedure {
    Affiche_Agenda,                // the month agenda
    Affiche_Dates_RV,              // the laboratory's appointments
    Affiche_RV_Jour_et_Historique, // today's appointments and the history
    AfficheProduits,               // the laboratory's products
    CompteRV_annuel,               // the yearly count against the allowance
    Labo_Par_Produit,              // laboratories presenting a product (the product)
    Existe_Etude,                  // the study flag against the studies
};

QString procedureName(Procedure p);

class Procedures {
public:
    Procedures();

    // A later registration replaces the former one.
    void on(Procedure p, std::function<void()> handler);
    // A procedure that takes a text (Labo_Par_Produit: the product).
    void on(Procedure p, std::function<void(const QString &)> handler);
    bool registered(Procedure p) const;
    // The handler registered, empty when none is.
    std::function<void()> handler(Procedure p) const;
    void run(Procedure p) const;
    void run(Procedure p, const QString &argument) const;
    void clear() { registry_.clear(); }

private:
    platform::HandlerRegistry registry_;
    mutable QString argument_; // of the call under way
};

} // namespace labo
