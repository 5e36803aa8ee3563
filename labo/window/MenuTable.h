/*
 * Describes the main window's menu bar as a compile-time table of 59 entries, where each entry
 * names its parent by key, so the tree comes from parent links and not from nesting. Positions are
 * 1-based and must equal an entry's index plus one, which the static_assert checks. The menupos
 * constants give the positions that other code changes after the menu is built. The constexpr
 * helpers sort entries into bar titles (no parent), submenu heads (the parent of some entry),
 * separators and commands, and MenuKey uses them in a consteval constructor so that only command
 * keys compile.
 */
#pragma once
// The main window's menu bar, item by item, in the order of creation: an
// item's place in this table is its position, which the rest of the program
// uses to address it.
#include "platform/services/MenuStyle.h"

#include <QString>
#include <QStringView>
#include <array>

namespace labo {

using platform::MenuStyle;

struct MenuEntry {
    // The 1-based place of the entry in kMenu, which must equal its index plus one;
    // menuPositionsInOrder checks this for every entry at compile time.
    int position;
    QStringView key;     // empty for separators; compared exactly
    QStringView parent;  // empty for the titles of the bar
    MenuStyle style;
    QStringView caption; // "&" marks the access letter
    QStringView icon;    // file of the folder "icones", Picture items only
    QStringView hint;    // what the command says instead of acting
};

namespace menupos {
// Items that other code changes after the menu is built.
inline constexpr int keySource = 19;
// Each of these equals the position of the entry whose key it is named after (keyPurgerRV is
// kMenu[19], position 20). Nothing checks that pairing at compile time, so moving an entry in the
// table means changing its constant here too.
inline constexpr int keyPurgerRV = 20;
// The separator under keyNIVOR at position 21, which has no key and can be addressed only by this
// position.
inline constexpr int sepNIVORBase = 21;
inline constexpr int keyNIVORBase = 22;
inline constexpr int keyEtudes = 24;
inline constexpr int keyBudgets = 28;
inline constexpr int keyRVmois = 30;
inline constexpr int keySelectMedecin = 35;
inline constexpr int keyInterface = 39;
inline constexpr int keySupprimeMess = 41;
inline constexpr int keyEnregistreHRV = 43;
// keyMedecinAlerte and keyGenerer sit at 50 and 51, after the Options entries, because their
// parent is keyAlerte at 45; a child's position need not follow its parent's.
inline constexpr int keyMedecinAlerte = 50;
inline constexpr int keyGenerer = 51;
} // namespace menupos

// Must be exactly the number of initialisers. More does not compile, and fewer would leave
// value-initialised entries with position 0 at the end, which fails the static_assert.
inline constexpr int kMenuCount = 59;

// clang-format off
inline constexpr std::array<MenuEntry, kMenuCount> kMenu{{
    {1,  u"KeyFile", u"", MenuStyle::Plain, u"&Fichier", u"", u""},
    {2,  u"keyNM", u"KeyFile", MenuStyle::Picture, u"Enregistrer un nouveau médecin", u"Save.ico", u""},
    {3,  u"keyNL", u"KeyFile", MenuStyle::Picture, u"Enregistrer un nouveau laboratoire", u"Save.ico", u""},
    {4,  u"", u"KeyFile", MenuStyle::Separator, u"", u"", u""},
    {5,  u"keyExit", u"KeyFile", MenuStyle::Plain, u"Quitter", u"", u""},
    {6,  u"KeyMaintenance", u"", MenuStyle::Plain, u"&Maintenance", u"", u""},
    {7,  u"keyRenomme", u"KeyMaintenance", MenuStyle::Picture, u"Renommer un laboratoire", u"Med.ico", u""},
    {8,  u"keySupprimeL", u"KeyMaintenance", MenuStyle::Picture, u"Supprimer un laboratoire", u"delete.ico",
         u"Faites un double click sur le laboratoire à supprimer."},
    {9,  u"", u"KeyMaintenance", MenuStyle::Separator, u"", u"", u""},
    {10, u"keySupprimeM", u"KeyMaintenance", MenuStyle::Picture, u"Supprimer un médecin", u"delete.ico",
         u"Faites un double click sur le médecin à supprimer."},
    {11, u"", u"KeyMaintenance", MenuStyle::Separator, u"", u"", u""},
    {12, u"keySupprimeRV", u"KeyMaintenance", MenuStyle::Picture, u"Supprimer un rendez-vous", u"delete.ico",
         u"Faites un double click sur le rendez-vous à supprimer."},
    {13, u"", u"KeyMaintenance", MenuStyle::Separator, u"", u"", u""},
    {14, u"keyPurger", u"KeyMaintenance", MenuStyle::Plain, u"Purger", u"", u""},
    {15, u"", u"KeyMaintenance", MenuStyle::Separator, u"", u"", u""},
    {16, u"keyReparer", u"KeyMaintenance", MenuStyle::Picture, u"Réparer et compacter la base", u"Access.ico", u""},
    {17, u"", u"KeyMaintenance", MenuStyle::Separator, u"", u"", u""},
    {18, u"keyNIVOR", u"KeyMaintenance", MenuStyle::Plain, u"Mise à jour de la base médecin", u"", u""},
    {19, u"keySource", u"keyNIVOR", MenuStyle::Plain, u"Copier la base de données du secrétariat", u"", u""},
    {20, u"keyPurgerRV", u"keyNIVOR", MenuStyle::Plain, u"Purger les RV annulés", u"", u""},
    {21, u"", u"keyNIVOR", MenuStyle::Separator, u"", u"", u""},
    {22, u"keyNIVORBase", u"keyNIVOR", MenuStyle::Plain,
         u"Mise à jour de la base à partir des données du secrétariat", u"", u""},
    {23, u"KeyVoir", u"", MenuStyle::Plain, u"&Afficher", u"", u""},
    {24, u"keyEtudes", u"KeyVoir", MenuStyle::Picture, u"Etudes en cours", u"attach.ico", u""},
    {25, u"", u"KeyVoir", MenuStyle::Separator, u"", u"", u""},
    {26, u"keyListeMedicaments", u"KeyVoir", MenuStyle::Picture, u"Liste des médicaments", u"para.ico", u""},
    {27, u"", u"KeyVoir", MenuStyle::Separator, u"", u"", u""},
    {28, u"keyBudgets", u"KeyVoir", MenuStyle::Picture, u"Budgets disponibles", u"Certificat.ico", u""},
    {29, u"", u"KeyVoir", MenuStyle::Separator, u"", u"", u""},
    {30, u"keyRVmois", u"KeyVoir", MenuStyle::Picture, u"Rendez-vous du mois", u"data.ico", u""},
    {31, u"KeyParametres", u"", MenuStyle::Plain, u"&Paramètres agenda", u"", u""},
    {32, u"keyJourRV", u"KeyParametres", MenuStyle::Picture, u"Jours sans RV pour congés, absences...",
         u"Report.ico", u""},
    {33, u"keyMax", u"KeyParametres", MenuStyle::Picture, u"Nombre maximum de VM reçus par jour", u"bulle.ico", u""},
    {34, u"KeyOptions", u"", MenuStyle::Plain, u"&Options", u"", u""},
    {35, u"keySelectMedecin", u"KeyOptions", MenuStyle::Check, u"Sélectionner un médecin au lancement", u"", u""},
    {36, u"", u"KeyOptions", MenuStyle::Separator, u"", u"", u""},
    {37, u"keyModifieCouleur", u"KeyOptions", MenuStyle::Picture, u"Modifier les couleurs...", u"color.ico", u""},
    {38, u"", u"KeyOptions", MenuStyle::Separator, u"", u"", u""},
    {39, u"keyInterface", u"KeyOptions", MenuStyle::Check, u"Interface colorée", u"", u""},
    {40, u"", u"KeyOptions", MenuStyle::Separator, u"", u"", u""},
    {41, u"keySupprimeMess", u"KeyOptions", MenuStyle::Check,
         u"Supprimer les messages de confirmation de prise des RV", u"", u""},
    {42, u"", u"KeyOptions", MenuStyle::Separator, u"", u"", u""},
    {43, u"keyEnregistreHRV", u"KeyOptions", MenuStyle::Check, u"Enregister l'heure des RV", u"", u""},
    {44, u"", u"KeyOptions", MenuStyle::Separator, u"", u"", u""},
    {45, u"keyAlerte", u"KeyOptions", MenuStyle::Plain, u"Alerte de fin d'étude", u"", u""},
    {46, u"", u"KeyOptions", MenuStyle::Separator, u"", u"", u""},
    {47, u"keyReinitialiser", u"KeyOptions", MenuStyle::Plain,
         u"Réinitialiser couleurs, utilisateur, médecin sélectionné au lancement", u"", u""},
    {48, u"", u"KeyOptions", MenuStyle::Separator, u"", u"", u""},
    {49, u"keyChangerChemin", u"KeyOptions", MenuStyle::Plain, u"Changer le chemin de la base de données", u"", u""},
    {50, u"keyMedecinAlerte", u"keyAlerte", MenuStyle::Plain, u"Médecin concerné par l'alerte", u"", u""},
    {51, u"keyGenerer", u"keyAlerte", MenuStyle::Check, u"Génèrer une alerte au démarrage de Windows", u"", u""},
    {52, u"KeyRequete", u"", MenuStyle::Plain, u"&Requête", u"", u""},
    {53, u"keyNom", u"KeyRequete", MenuStyle::Picture, u"Rechercher un laboratoire d'après le nom du VM",
         u"Find.ico", u""},
    {54, u"KeyHelp", u"", MenuStyle::Plain, u"&Aide", u"", u""},
    {55, u"KeyAccueil", u"KeyHelp", MenuStyle::Picture, u"&Accueil", u"Start.ico", u""},
    {56, u"", u"KeyHelp", MenuStyle::Separator, u"", u"", u""},
    {57, u"keyAide", u"KeyHelp", MenuStyle::Picture, u"Aide", u"Contents.ico", u""},
    {58, u"", u"KeyHelp", MenuStyle::Separator, u"", u"", u""},
    {59, u"keyAP", u"KeyHelp", MenuStyle::Picture, u"A propos de Quorvel...", u"DynamicHelp.ico", u""},
}};
// clang-format on

constexpr bool menuPositionsInOrder() {
    // If an entry were inserted after position 3 with position 4 while the old fourth entry kept
    // 4, kMenu[4].position would be 4 where i + 1 is 5, and the check fails.
    for (int i = 0; i < kMenuCount; ++i)
        if (kMenu[i].position != i + 1)
            return false;
    return true;
}
static_assert(menuPositionsInOrder(), "a menu item's position is its place in the table");

// Compares UTF-16 code units one by one with no case folding, so KeyFile and keyFile differ; two
// empty views are equal.
constexpr bool sameKey(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Whether an item runs a command: the titles of the bar, the heads of the
// submenus and the separators do not.
constexpr bool isCommand(const MenuEntry &e) {
    // An entry with an empty parent is a bar title, such as KeyFile at position 1.
    if (e.style == MenuStyle::Separator || e.parent.isEmpty())
        return false;
    // Any entry that names this one as its parent makes it a submenu head. keyNIVOR (18) is the
    // parent of 19 to 22 and keyAlerte (45) of 50 and 51, so neither is a command, while keySource
    // (19) is. The whole table is scanned, so a head is found even when its children come later.
    for (const MenuEntry &other : kMenu)
        if (sameKey(e.key, other.parent))
            return false;
    return true;
}

// True when any entry with this key is a command. An empty key matches only separators, which
// isCommand rejects, so it yields false; the key of a title or head also yields false.
constexpr bool isCommandKey(QStringView key) {
    for (const MenuEntry &e : kMenu)
        if (sameKey(e.key, key) && isCommand(e))
            return true;
    return false;
}

// The key of a command of the table, checked when the program is compiled:
// a misspelt key, or the key of a title, does not compile.
class MenuKey {
public:
    // Being consteval, every call must be a constant expression, and reaching the throw makes it
    // not one. So MenuKey(u"keyExit") compiles, while u"KeyFile" (a bar title) or u"keyexit"
    // (wrong case) does not.
    consteval MenuKey(const char16_t *key) : key_(key) {
        if (!isCommandKey(key_))
            throw "not the key of a command of the menu table";
    }
    QString toString() const { return key_.toString(); }

private:
    QStringView key_;
};

} // namespace labo
