/*
 * Holds the fixed column lists of the six tables, with one description per table, and looks tables
 * and columns up by name. `defs` is indexed directly by the value of the Table enum, so its order
 * must match the enum's. Every name comparison is exact and case-sensitive, against the Latin-1
 * names stored here.
 */
#include "common/db/Tables.h"

#include <QLatin1StringView>
#include <stdexcept>

namespace common::db {

namespace {

// The trailing numbers are the positions callers read by. Inserting or reordering a column shifts
// every later position.
constexpr ColumnDef laboColumns[] = {
    {"Labo", Kind::Text},        // 0
    {"Nom", Kind::Text},         // 1
    {"Tel", Kind::Text},         // 2
    {"TelP", Kind::Text},        // 3
    {"CommuneVM", Kind::Text},   // 4
    {"Adresse", Kind::Text},     // 5
    {"Laboratoire", Kind::Text}, // 6
    {"Url", Kind::Text},         // 7
    {"Email", Kind::Text},       // 8
    {"Mdp", Kind::Text},         // 9
    {"Photo", Kind::Text},       // 10
    {"Enfant", Kind::YesNo},     // 11
    {"Marie", Kind::YesNo},      // 12
    {"Budget", Kind::Text},      // 13
};

constexpr ColumnDef passageColumns[] = {
    {"Labo", Kind::Text},           {"Medecin", Kind::Text}, {"Passage", Kind::Text},
    {"Abs", Kind::YesNo},           {"DateAbs", Kind::Text}, {"Etude_encours", Kind::YesNo},
};

constexpr ColumnDef visiteColumns[] = {
    {"Medecin", Kind::Text}, {"Labo", Kind::Text},
    {"Jour", Kind::Text},    {"Mois", Kind::Text},
    {"An", Kind::Text},      {"ProduitsPresentes", Kind::Text},
    {"Heure", Kind::Text},
};

// The cancelled appointments keep the first six columns of Visite.
constexpr ColumnDef visiteTmpColumns[] = {
    {"Medecin", Kind::Text}, {"Labo", Kind::Text}, {"Jour", Kind::Text},
    {"Mois", Kind::Text},    {"An", Kind::Text},   {"ProduitsPresentes", Kind::Text},
};

constexpr ColumnDef produitColumns[] = {
    {"Labo", Kind::Text},
    {"Produit", Kind::Text},
    {"Infos", Kind::Text},
};

constexpr ColumnDef etudeColumns[] = {
    {"Index", Kind::Counter},   {"Labo", Kind::Text},    {"Medecin", Kind::Text},
    {"NomEtude", Kind::Text},   {"DateDebut", Kind::Text}, {"DateFin", Kind::Text},
    {"Commentaire", Kind::Text},
};

// `tableDef` returns `defs[int(t)]`, so entry i must describe enum value i. For example,
// Table::Visite_Tmp is 3 and must stay `defs[3]`.
const TableDef defs[] = {
    {Table::Labo, "Labo", laboColumns},
    {Table::Passage, "Passage", passageColumns},
    {Table::Visite, "Visite", visiteColumns},
    {Table::Visite_Tmp, "Visite_Tmp", visiteTmpColumns},
    {Table::Produit, "Produit", produitColumns},
    {Table::Etude, "Etude", etudeColumns},
};

} // namespace

// Linear scan with an exact, case-sensitive match: "infos" is not found in Produit, whose column
// is "Infos". The first match wins, and each list holds distinct names.
int TableDef::find(QAnyStringView column) const {
    for (int i = 0; i < columnCount(); ++i)
        if (QAnyStringView::equal(column, QLatin1StringView(columns[size_t(i)].name)))
            return i;
    return -1;
}

// For Produit, `position(u"Infos")` returns 2. `position(u"Prix")` throws std::invalid_argument
// with the text "no column Prix in table Produit".
int TableDef::position(QAnyStringView column) const {
    const int pos = find(column);
    if (pos < 0)
        throw std::invalid_argument("no column " + column.toString().toStdString() + " in table " +
                                    name);
    return pos;
}

const TableDef &tableDef(Table t) { return defs[int(t)]; }

// Scans `defs` in enum order. A name differing only in case, such as "visite_tmp", gives
// std::nullopt.
std::optional<Table> tableNamed(QAnyStringView name) {
    for (const TableDef &d : defs)
        if (QAnyStringView::equal(name, QLatin1StringView(d.name)))
            return d.table;
    return std::nullopt;
}

} // namespace common::db
