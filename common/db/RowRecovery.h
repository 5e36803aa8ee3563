#pragma once
// Finds the rows of our six tables in a database file read page by page,
// damaged or not. Each table's b-tree is followed from the root page the
// schema gives; a page no tree leads to any more (a damaged interior page,
// a damaged schema) is given to the table whose columns its rows match in
// number and kind. Free pages are never read as rows, and where a table's
// tree or one of its indexes is whole, no row outside it comes back (a row
// deleted long ago stays deleted). A table whose columns differ from ours
// (one added, one missing, in another order) is read by the names its own
// schema gives: its rows come in our columns.
#include "common/db/PageReader.h"
#include "common/db/Tables.h"

#include <QString>
#include <QStringList>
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
    QString sql;
};

struct FoundRow {
    Table table;
    qint64 rowid = 0;
    Record record; // the file's values, in our columns
    bool fromTree = true; // reached from the table's root
};

struct TableFindings {
    qint64 rows = 0;                  // rows found
    bool whole = false;               // its tree was read whole: nothing of it is lost
    std::optional<qint64> rowsBefore; // the rows the file held, when it tells
    qint64 lostAtLeast = 0;           // rows the file names that were not found
    // When the count is not told: the rows lost as the tree's own pages
    // (the row numbers around each page lost, the rows a page holds) put
    // them; none when the top of the tree is lost too.
    std::optional<qint64> lostAbout;
    bool moreMayBeLost = false;       // with it: rows after the last the file names may be lost too
    bool absent = false;              // the file's schema, read whole, has no such table
    QStringList extraColumns;         // the file's columns that are not ours, left out
    QStringList missingColumns;       // our columns the file's table lacks, left empty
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
    // The schema was read whole and names none of our tables.
    bool holdsNoTableOfOurs() const;

private:
    enum Owner : quint8 { Unknown, Free, Reserved, Tree, Overflow };
    struct Leaf;
    // A part of a table's tree that could not be read: the rowids it held
    // lie above `low` and up to `high` (none: no end), unless its bounds
    // were lost with the cell that led to it.
    struct LostSubtree {
        std::optional<qint64> low, high;
        int depth = 0;
        bool bounded = true;
    };
    // The interior pages a walk read: the most children of one, and the
    // children of those below the top page, which are the usual ones.
    struct Widths {
        qint64 most = 0;
        qint64 belowTop = 0;
        qint64 pagesBelowTop = 0;
    };
    // What the readable part of a table's tree looks like.
    struct Shape {
        bool walked = false;   // its root was followed
        qint64 leaves = 0;     // leaves read
        qint64 rows = 0;       // rows on them
        qint64 mostOnALeaf = 0;
        int leafDepth = 0;     // 0: no leaf read
        Widths widths;
        qint64 cellsLost = 0;  // cells of leaves read that gave no row
        std::vector<LostSubtree> lost;
    };
    using LeafVisit =
        std::function<bool(const BTreePage &, std::optional<qint64>, std::optional<qint64>, int depth)>;

    bool claimable(quint32 page) const;
    Leaf readLeaf(const BTreePage &page) const;
    bool walkTable(quint32 page, std::optional<qint64> low, std::optional<qint64> high, int depth,
                   const LeafVisit &leaf);
    void readLayout(Table t, const QString &sql);
    int fit(const Record &record, Table t) const;
    Record inOurColumns(Record &&record, Table t) const;
    std::optional<Table> matchLeaf(const std::vector<Record> &records, const std::vector<Table> &candidates,
                                   std::optional<Table> preferred = std::nullopt) const;
    struct Estimate {
        qint64 lost = 0;
        bool maybeMore = false;
    };
    std::optional<Estimate> estimateLost(Table t) const;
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
    std::array<std::vector<int>, allTables.size()> layout_{}; // per file column our position or -1; empty: ours
    std::array<Shape, allTables.size()> shape_{};
    std::optional<qint64> sequence_;
    bool schemaWhole_ = false;
    bool treeDamaged_ = false;       // set by a walk that met a damaged page
    std::vector<LostSubtree> lost_;  // the walk's lost parts
    Widths widths_;                  // the walk's interior pages
};

// How well a record matches a table's columns, higher is better; -1 when
// the number of columns differs.
int fitness(const Record &record, Table t);

} // namespace common::db
