#pragma once
// Finds the rows of our six tables in a database file read page by page,
// damaged or not. Each table's b-tree is followed from the root page the
// schema gives; a page no tree leads to any more (a damaged interior page,
// a damaged schema) is given to the table whose columns its rows match in
// number and kind. Free pages are never read as rows, and where a table's
// tree or one of its indexes is whole, no row outside it comes back (a row
// deleted long ago stays deleted).
#include "common/db/PageReader.h"
#include "common/db/Tables.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace common::db {

// An entry of the file's schema, as far as it could be read.
struct SchemaEntry {
    QString type; // "table", "index", "trigger", "view"
    QString name;
    QString table;
    quint32 root = 0;
};

struct FoundRow {
    Table table;
    qint64 rowid = 0;
    Record record; // the file's values; the table's column count
    bool fromTree = true; // reached from the table's root
};

struct TableFindings {
    qint64 rows = 0;                  // rows found
    bool whole = false;               // its tree was read whole: nothing of it is lost
    std::optional<qint64> rowsBefore; // the rows the file held, when it tells
    qint64 lostAtLeast = 0;           // rows the file names that were not found
};

class RowRecovery {
public:
    explicit RowRecovery(const PageReader &reader) : reader_(reader) {}

    // Hands every row found to `sink`, the rows of the trees first, each
    // table's in rowid order. False when the sink stopped.
    bool run(const std::function<bool(const FoundRow &)> &sink);

    const std::vector<SchemaEntry> &schema() const { return schema_; }
    const TableFindings &findings(Table t) const { return findings_[size_t(t)]; }
    // The last number given to a study, when the file still tells it.
    std::optional<qint64> etudeSequence() const { return sequence_; }

private:
    enum Owner : quint8 { Unknown, Free, Reserved, Tree, Overflow };
    struct Leaf;

    bool claimable(quint32 page) const;
    Leaf readLeaf(const BTreePage &page) const;
    bool walkTable(quint32 page, std::optional<qint64> low, std::optional<qint64> high, int depth,
                   const std::function<bool(const BTreePage &, std::optional<qint64>, std::optional<qint64>)> &leaf);
    void walkIndex(quint32 page, int depth, std::vector<qint64> &rowids, bool &whole);
    void readSchema();
    bool readTable(Table t, quint32 root, const std::function<bool(const FoundRow &)> &sink);
    void readSequence(quint32 root);
    void claimForeign(quint32 root);
    void countFromIndexes(Table t);
    void markFreePages();
    bool readLostPages(const std::function<bool(const FoundRow &)> &sink);

    const PageReader &reader_;
    std::vector<Owner> owner_;
    std::vector<SchemaEntry> schema_;
    std::array<TableFindings, allTables.size()> findings_{};
    std::array<std::vector<qint64>, allTables.size()> found_{};   // rowids found, sorted after the trees
    std::array<std::vector<qint64>, allTables.size()> indexed_{}; // rowids an index names
    std::array<bool, allTables.size()> indexWhole_{};
    std::optional<qint64> sequence_;
    bool treeDamaged_ = false; // set by a walk that met a damaged page
};

// How well a record matches a table's columns, higher is better; -1 when
// the number of columns differs.
int fitness(const Record &record, Table t);

} // namespace common::db
