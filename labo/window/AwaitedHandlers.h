#pragma once
// The window's procedures and menu commands that are called today but whose
// owners come with a later piece of work. A call to one writes its line on
// standard error and does nothing: no result is made up in its place, and
// tests that pass through it go on. A concern that registers one takes it
// out of this list (a test fails while a name is both registered and here).
#include "labo/window/MenuTable.h"
#include "labo/window/Procedures.h"

namespace labo {

inline constexpr Procedure awaitedProcedures[] = {
    Procedure::Existe_Etude,     // studies
};

inline constexpr MenuKey awaitedCommands[] = {
    u"keyRenomme", u"keyPurger", u"keyPurgerRV",                            // maintenance
    u"keyEtudes",                                                           // studies
    u"keyBudgets",                                                          // budgets
    u"keySelectMedecin", u"keyInterface", u"keySupprimeMess", u"keyEnregistreHRV",
    u"keyMedecinAlerte", u"keyGenerer",                                     // options
    u"keyModifieCouleur",                                                   // colours
    u"keyChangerChemin",                                                    // database path
    u"keyNom",                                                              // search by name
};

} // namespace labo
