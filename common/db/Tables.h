#pragma once
// The six tables of "Labo.mdb" and their columns, in the order every copy of
// the file keeps (the update program and several procedures read columns by
// position). Table and column names reach SQL only from these lists.
#include <QString>
#include <QAnyStringView>
#include <array>
#include <optional>
#include <span>

namespace common::db {

enum class Table { Labo, Passage, Visite, Visite_Tmp, Produit, Etude };

inline constexpr std::array<Table, 6> allTables{Table::Labo,       Table::Passage, Table::Visite,
                                                Table::Visite_Tmp, Table::Produit, Table::Etude};

// Text (may be Null or empty, both read as ""), yes/no (0 or 1), counter.
enum class Kind { Text, YesNo, Counter };

struct ColumnDef {
    const char *name;
    Kind kind;
};

struct TableDef {
    Table table;
    const char *name;
    std::span<const ColumnDef> columns;

    int columnCount() const { return int(columns.size()); }
    // Position of a column, or -1 when the table has no column of that name.
    int find(QAnyStringView column) const;
    // Position of a column; a name outside the table is a programming error
    // and throws std::invalid_argument.
    int position(QAnyStringView column) const;
    QString columnName(int pos) const { return QString::fromLatin1(columns[size_t(pos)].name); }
    Kind kind(int pos) const { return columns[size_t(pos)].kind; }
    QString tableName() const { return QString::fromLatin1(name); }
};

const TableDef &tableDef(Table t);
inline QString tableName(Table t) { return tableDef(t).tableName(); }
std::optional<Table> tableNamed(QAnyStringView name);

} // namespace common::db
