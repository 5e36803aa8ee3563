#include "common/db/RowRecovery.h"

#include <QLatin1StringView>
#include <algorithm>
#include <unordered_set>

namespace common::db {

namespace {

// Deeper than any tree of a file below the size limit of the format: a
// loop through damaged pointers ends here.
constexpr int MaxDepth = 24;

int columnScore(Kind kind, StoredValue::Type type) {
    switch (kind) {
    case Kind::Text:
        return type == StoredValue::Text ? 2 : type == StoredValue::Null ? 1 : 0;
    case Kind::YesNo:
        return type == StoredValue::Integer ? 2 : 0;
    case Kind::Counter: // the rowid stands for it: the record holds Null
        return type == StoredValue::Null ? 2 : type == StoredValue::Integer ? 1 : 0;
    }
    return 0;
}

QString text(const StoredValue &v) {
    return v.type == StoredValue::Text ? QString::fromUtf8(v.bytes) : QString();
}

bool sorted(const std::vector<qint64> &v, qint64 x) { return std::binary_search(v.begin(), v.end(), x); }

void sortUnique(std::vector<qint64> &v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

} // namespace

int fitness(const Record &record, Table t) {
    const TableDef &d = tableDef(t);
    if (int(record.values.size()) != d.columnCount())
        return -1;
    int score = 0;
    for (int i = 0; i < d.columnCount(); ++i)
        score += columnScore(d.kind(i), record.values[size_t(i)].type);
    return score;
}

struct RowRecovery::Leaf {
    std::vector<Cell> cells;
    std::vector<Record> records;
    int unreadable = 0; // cells that are no valid row
};

namespace {

// The table whose columns the leaf's rows match best among `candidates`:
// most of its rows must have that table's number of columns. On equal
// scores `preferred` wins.
std::optional<Table> matchLeaf(const std::vector<Record> &records, const std::vector<Table> &candidates,
                               std::optional<Table> preferred = std::nullopt) {
    std::optional<Table> best;
    qint64 bestScore = -1;
    for (Table t : candidates) {
        qint64 score = 0;
        size_t matching = 0;
        for (const Record &r : records) {
            const int f = fitness(r, t);
            if (f >= 0) {
                ++matching;
                score += f;
            }
        }
        if (matching * 2 <= records.size())
            continue;
        if (score > bestScore || (score == bestScore && t == preferred)) {
            best = t;
            bestScore = score;
        }
    }
    return best;
}

const std::vector<Table> everyTable(allTables.begin(), allTables.end());

} // namespace

bool RowRecovery::claimable(quint32 page) const { return page >= 1 && page < owner_.size() && owner_[page] == Unknown; }

RowRecovery::Leaf RowRecovery::readLeaf(const BTreePage &page) const {
    Leaf leaf;
    const auto usable = [this](quint32 p) { return claimable(p); };
    for (size_t i = 0; i < page.cells.size(); ++i) {
        std::optional<Cell> c = reader_.cell(page, i, usable);
        std::optional<Record> r = c ? reader_.decode(*c) : std::nullopt;
        if (!r) {
            ++leaf.unreadable;
            continue;
        }
        leaf.cells.push_back(std::move(*c));
        leaf.records.push_back(std::move(*r));
    }
    return leaf;
}

bool RowRecovery::walkTable(
    quint32 page, std::optional<qint64> low, std::optional<qint64> high, int depth,
    const std::function<bool(const BTreePage &, std::optional<qint64>, std::optional<qint64>)> &leaf) {
    if (depth > MaxDepth || !claimable(page)) {
        treeDamaged_ = true;
        return true;
    }
    const std::optional<BTreePage> p = reader_.btree(page);
    if (!p || !p->isTable()) {
        treeDamaged_ = true;
        return true;
    }
    if (p->isLeaf())
        return leaf(*p, low, high);
    owner_[page] = Tree;
    std::optional<qint64> previous = low;
    for (size_t i = 0; i < p->cells.size(); ++i) {
        const std::optional<Cell> c = reader_.cell(*p, i);
        if (!c) {
            treeDamaged_ = true;
            continue;
        }
        // Keys rise through the page and stay within the parent's bounds.
        const bool sane = (!previous || c->rowid > *previous) && (!high || c->rowid <= *high);
        if (!sane)
            treeDamaged_ = true;
        if (!walkTable(c->child, previous, sane ? std::optional(c->rowid) : high, depth + 1, leaf))
            return false;
        if (sane)
            previous = c->rowid;
    }
    return walkTable(p->rightChild, previous, high, depth + 1, leaf);
}

void RowRecovery::readSchema() {
    treeDamaged_ = false;
    walkTable(1, std::nullopt, std::nullopt, 0,
              [this](const BTreePage &page, std::optional<qint64>, std::optional<qint64>) {
                  owner_[page.number] = Tree;
                  const Leaf leaf = readLeaf(page);
                  for (size_t i = 0; i < leaf.records.size(); ++i) {
                      const std::vector<StoredValue> &v = leaf.records[i].values;
                      for (quint32 o : leaf.cells[i].overflow)
                          owner_[o] = Overflow;
                      if (v.size() < 5)
                          continue;
                      SchemaEntry e{text(v[0]), text(v[1]), text(v[2]),
                                    v[3].type == StoredValue::Integer ? quint32(v[3].integer) : 0};
                      schema_.push_back(std::move(e));
                  }
                  return true;
              });
}

bool RowRecovery::readTable(Table t, quint32 root, const std::function<bool(const FoundRow &)> &sink) {
    treeDamaged_ = false;
    std::optional<qint64> last;
    std::vector<qint64> &found = found_[size_t(t)];
    const bool ok = walkTable(root, std::nullopt, std::nullopt, 0,
                              [&](const BTreePage &page, std::optional<qint64> low, std::optional<qint64> high) {
        Leaf leaf = readLeaf(page);
        if (leaf.unreadable)
            treeDamaged_ = true;
        if (leaf.records.empty()) {
            // Only a table's root may be an empty leaf.
            if (page.number != root || leaf.unreadable)
                treeDamaged_ = true;
            owner_[page.number] = Tree;
            return true;
        }
        // A pointer gone astray may lead to another table's page: it is
        // left for the pages no tree leads to.
        if (matchLeaf(leaf.records, everyTable, t) != t) {
            treeDamaged_ = true;
            return true;
        }
        owner_[page.number] = Tree;
        for (size_t i = 0; i < leaf.records.size(); ++i) {
            const qint64 rowid = leaf.cells[i].rowid;
            const bool inOrder = (!last || rowid > *last) && (!low || rowid > *low) && (!high || rowid <= *high);
            if (!inOrder || fitness(leaf.records[i], t) < 0) {
                treeDamaged_ = true;
                continue;
            }
            for (quint32 o : leaf.cells[i].overflow)
                owner_[o] = Overflow;
            last = rowid;
            found.push_back(rowid);
            if (!sink(FoundRow{t, rowid, std::move(leaf.records[i]), true}))
                return false;
        }
        return true;
    });
    findings_[size_t(t)].whole = ok && !treeDamaged_;
    return ok;
}

void RowRecovery::readSequence(quint32 root) {
    walkTable(root, std::nullopt, std::nullopt, 0,
              [this](const BTreePage &page, std::optional<qint64>, std::optional<qint64>) {
                  owner_[page.number] = Tree;
                  for (const Record &r : readLeaf(page).records)
                      if (r.values.size() == 2 && text(r.values[0]) == tableName(Table::Etude) &&
                          r.values[1].type == StoredValue::Integer)
                          sequence_ = std::max(sequence_.value_or(0), r.values[1].integer);
                  return true;
              });
}

void RowRecovery::claimForeign(quint32 root) {
    walkTable(root, std::nullopt, std::nullopt, 0,
              [this](const BTreePage &page, std::optional<qint64>, std::optional<qint64>) {
                  owner_[page.number] = Tree;
                  return true;
              });
}

void RowRecovery::walkIndex(quint32 page, int depth, std::vector<qint64> &rowids, bool &whole) {
    if (depth > MaxDepth || !claimable(page)) {
        whole = false;
        return;
    }
    const std::optional<BTreePage> p = reader_.btree(page);
    if (!p || p->isTable()) {
        whole = false;
        return;
    }
    owner_[page] = Tree;
    const auto usable = [this](quint32 o) { return claimable(o); };
    for (size_t i = 0; i < p->cells.size(); ++i) {
        const std::optional<Cell> c = reader_.cell(*p, i, usable);
        if (!c) {
            whole = false;
            continue;
        }
        for (quint32 o : c->overflow)
            owner_[o] = Overflow;
        // An index entry ends with the rowid of its row.
        const std::optional<Record> r = reader_.decode(*c);
        if (r && !r->cut() && !r->values.empty() && r->values.back().type == StoredValue::Integer)
            rowids.push_back(r->values.back().integer);
        else
            whole = false;
        if (!p->isLeaf())
            walkIndex(c->child, depth + 1, rowids, whole);
    }
    if (!p->isLeaf())
        walkIndex(p->rightChild, depth + 1, rowids, whole);
}

void RowRecovery::countFromIndexes(Table t) {
    std::vector<qint64> any;
    for (const SchemaEntry &e : schema_) {
        if (e.type != QLatin1StringView("index") || e.table.compare(tableName(t), Qt::CaseInsensitive) != 0 ||
            !e.root)
            continue;
        std::vector<qint64> rowids;
        bool whole = true;
        walkIndex(e.root, 0, rowids, whole);
        if (whole && !indexWhole_[size_t(t)]) {
            indexWhole_[size_t(t)] = true;
            indexed_[size_t(t)] = std::move(rowids);
        } else {
            any.insert(any.end(), rowids.begin(), rowids.end());
        }
    }
    if (!indexWhole_[size_t(t)])
        indexed_[size_t(t)] = std::move(any);
    sortUnique(indexed_[size_t(t)]);
}

bool RowRecovery::readLostPages(const std::function<bool(const FoundRow &)> &sink) {
    std::vector<Table> candidates;
    for (Table t : allTables)
        if (!findings_[size_t(t)].whole)
            candidates.push_back(t);
    if (candidates.empty())
        return true;
    std::array<std::unordered_set<qint64>, allTables.size()> extra;
    for (quint32 page = 1; page < owner_.size(); ++page) {
        if (owner_[page] != Unknown)
            continue;
        const std::optional<BTreePage> p = reader_.btree(page);
        if (!p || p->kind != PageKind::TableLeaf)
            continue;
        Leaf leaf = readLeaf(*p);
        const std::optional<Table> t = matchLeaf(leaf.records, candidates);
        if (!t)
            continue;
        owner_[page] = Tree;
        const size_t n = size_t(*t);
        for (size_t i = 0; i < leaf.records.size(); ++i) {
            const qint64 rowid = leaf.cells[i].rowid;
            // A copy of a row already found, or (where an index is whole) a
            // row the table no longer holds.
            if (fitness(leaf.records[i], *t) < 0 || sorted(found_[n], rowid) || extra[n].count(rowid) ||
                (indexWhole_[n] && !sorted(indexed_[n], rowid)))
                continue;
            for (quint32 o : leaf.cells[i].overflow)
                if (claimable(o))
                    owner_[o] = Overflow;
            extra[n].insert(rowid);
            if (!sink(FoundRow{*t, rowid, std::move(leaf.records[i]), false}))
                return false;
        }
    }
    for (Table t : candidates)
        found_[size_t(t)].insert(found_[size_t(t)].end(), extra[size_t(t)].begin(), extra[size_t(t)].end());
    return true;
}

bool RowRecovery::run(const std::function<bool(const FoundRow &)> &sink) {
    owner_.assign(size_t(reader_.pageCount()) + 1, Unknown);
    owner_[0] = Reserved;
    for (quint32 p = 1; p <= reader_.pageCount(); ++p)
        if (reader_.isReserved(p))
            owner_[p] = Reserved;

    readSchema();
    auto rootOf = [this](const QString &name) -> quint32 {
        for (const SchemaEntry &e : schema_)
            if (e.type == QLatin1StringView("table") && e.name.compare(name, Qt::CaseInsensitive) == 0)
                return e.root;
        return 0;
    };
    for (Table t : allTables) {
        const quint32 root = rootOf(tableName(t));
        if (root && !readTable(t, root, sink))
            return false;
    }
    if (const quint32 root = rootOf(QStringLiteral("sqlite_sequence")))
        readSequence(root);
    for (Table t : allTables)
        if (!findings_[size_t(t)].whole)
            countFromIndexes(t);
    // Other tables' pages are not ours to read, nor to take for ours.
    for (const SchemaEntry &e : schema_)
        if (e.type == QLatin1StringView("table") && e.root && !tableNamed(e.name) &&
            e.name.compare(QStringLiteral("sqlite_sequence"), Qt::CaseInsensitive) != 0)
            claimForeign(e.root);
    markFreePages();
    for (Table t : allTables)
        std::sort(found_[size_t(t)].begin(), found_[size_t(t)].end());
    if (!readLostPages(sink))
        return false;

    for (Table t : allTables) {
        const size_t n = size_t(t);
        TableFindings &f = findings_[n];
        std::sort(found_[n].begin(), found_[n].end());
        f.rows = qint64(found_[n].size());
        const qint64 missing = std::count_if(indexed_[n].begin(), indexed_[n].end(),
                                             [&](qint64 r) { return !sorted(found_[n], r); });
        if (f.whole) {
            f.rowsBefore = f.rows;
        } else {
            f.lostAtLeast = missing;
            if (indexWhole_[n])
                f.rowsBefore = f.rows + missing;
        }
    }
    return true;
}

// After the trees: a freelist that names a page a tree holds is itself
// damaged, and then none of it is believed.
void RowRecovery::markFreePages() {
    bool whole = true;
    const std::vector<quint32> free = reader_.freelist(&whole);
    if (!whole || std::any_of(free.begin(), free.end(), [this](quint32 p) { return owner_[p] != Unknown; }))
        return;
    for (quint32 p : free)
        owner_[p] = Free;
}

} // namespace common::db
