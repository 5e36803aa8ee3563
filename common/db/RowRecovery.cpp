#include "common/db/RowRecovery.h"

#include <QLatin1StringView>
#include <algorithm>
#include <map>
#include <sqlite3.h>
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

const std::vector<Table> everyTable(allTables.begin(), allTables.end());

// The columns a CREATE TABLE statement makes, as SQLite itself reads it
// (virtual columns, which rows do not hold, left out); empty when it cannot.
QStringList columnsOf(const QString &sql) {
    const QByteArray text = sql.toUtf8();
    if (!text.trimmed().toUpper().startsWith("CREATE TABLE"))
        return {};
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {};
    }
    // Only the names matter: any collation the statement names will do, and
    // no query of it runs.
    sqlite3_collation_needed(db, nullptr, [](void *, sqlite3 *db, int, const char *name) {
        sqlite3_create_collation(db, name, SQLITE_UTF8, nullptr,
                                 [](void *, int, const void *, int, const void *) { return 0; });
    });
    sqlite3_set_authorizer(
        db, [](void *, int action, const char *, const char *, const char *, const char *) {
            return action == SQLITE_SELECT ? SQLITE_DENY : SQLITE_OK;
        },
        nullptr);
    QStringList out;
    sqlite3_stmt *st = nullptr;
    const char *tail = nullptr;
    const bool made = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, &tail) == SQLITE_OK && st &&
                      sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    if (made && sqlite3_prepare_v2(db,
                                   "SELECT c.name, c.hidden FROM sqlite_schema AS s, pragma_table_xinfo(s.name) AS c "
                                   "WHERE s.type = 'table' AND s.name NOT LIKE 'sqlite!_%' ESCAPE '!'",
                                   -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            if (sqlite3_column_int(st, 1) != 2)
                out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

} // namespace

// The table whose columns the leaf's rows match best among `candidates`:
// most of its rows must have that table's number of columns. On equal
// scores `preferred` wins.
std::optional<Table> RowRecovery::matchLeaf(const std::vector<Record> &records, const std::vector<Table> &candidates,
                                            std::optional<Table> preferred) const {
    std::optional<Table> best;
    qint64 bestScore = -1;
    for (Table t : candidates) {
        qint64 score = 0;
        size_t matching = 0;
        for (const Record &r : records) {
            const int f = fit(r, t);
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

void RowRecovery::readLayout(Table t, const QString &sql) {
    const QStringList columns = columnsOf(sql);
    const TableDef &d = tableDef(t);
    QStringList ours;
    for (int i = 0; i < d.columnCount(); ++i)
        ours << d.columnName(i);
    if (columns.isEmpty() || columns == ours)
        return;
    std::vector<int> &layout = layout_[size_t(t)];
    TableFindings &f = findings_[size_t(t)];
    for (const QString &c : columns) { // SQLite's names ignore case
        const auto at = std::find_if(ours.begin(), ours.end(),
                                     [&](const QString &o) { return o.compare(c, Qt::CaseInsensitive) == 0; });
        layout.push_back(at == ours.end() ? -1 : int(at - ours.begin()));
        if (at == ours.end())
            f.extraColumns << c;
    }
    for (const QString &c : ours)
        if (!columns.contains(c, Qt::CaseInsensitive))
            f.missingColumns << c;
}

int RowRecovery::fit(const Record &record, Table t) const {
    const std::vector<int> &layout = layout_[size_t(t)];
    if (layout.empty())
        return fitness(record, t);
    // Rows written before a column was added hold fewer values.
    if (record.values.empty() || record.values.size() > layout.size())
        return -1;
    int score = 0;
    for (size_t i = 0; i < record.values.size(); ++i)
        if (layout[i] >= 0)
            score += columnScore(tableDef(t).kind(layout[i]), record.values[i].type);
    return score;
}

Record RowRecovery::inOurColumns(Record &&record, Table t) const {
    const std::vector<int> &layout = layout_[size_t(t)];
    if (layout.empty())
        return std::move(record);
    Record out;
    out.values.resize(size_t(tableDef(t).columnCount()));
    for (size_t i = 0; i < record.values.size(); ++i)
        if (layout[i] >= 0) {
            out.values[size_t(layout[i])] = std::move(record.values[i]);
            if (record.cut() && int(i) >= record.cutAt && (!out.cut() || layout[i] < out.cutAt))
                out.cutAt = layout[i];
        }
    return out;
}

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

bool RowRecovery::walkTable(quint32 page, std::optional<qint64> low, std::optional<qint64> high, int depth,
                            const LeafVisit &leaf) {
    if (depth > MaxDepth || !claimable(page)) {
        treeDamaged_ = true;
        lost_.push_back({low, high, depth});
        return true;
    }
    const std::optional<BTreePage> p = reader_.btree(page);
    if (!p || !p->isTable()) {
        treeDamaged_ = true;
        lost_.push_back({low, high, depth});
        return true;
    }
    if (p->isLeaf())
        return leaf(*p, low, high, depth);
    owner_[page] = Tree;
    widths_.most = std::max(widths_.most, qint64(p->cells.size()) + 1);
    if (depth > 0) {
        widths_.belowTop += qint64(p->cells.size()) + 1;
        ++widths_.pagesBelowTop;
    }
    std::optional<qint64> previous = low;
    for (size_t i = 0; i < p->cells.size(); ++i) {
        const std::optional<Cell> c = reader_.cell(*p, i);
        if (!c) { // a child lost, its bounds with it
            treeDamaged_ = true;
            lost_.push_back({previous, std::nullopt, depth + 1, false});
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
    walkTable(1, std::nullopt, std::nullopt, 0, [this](const BTreePage &page, auto, auto, int) {
        owner_[page.number] = Tree;
        const Leaf leaf = readLeaf(page);
        if (leaf.unreadable)
            treeDamaged_ = true;
        for (size_t i = 0; i < leaf.records.size(); ++i) {
            const Record &r = leaf.records[i];
            for (quint32 o : leaf.cells[i].overflow)
                owner_[o] = Overflow;
            if (r.cut())
                treeDamaged_ = true;
            if (r.values.size() < 5) {
                treeDamaged_ = true;
                continue;
            }
            const std::vector<StoredValue> &v = r.values;
            schema_.push_back({text(v[0]), text(v[1]), text(v[2]),
                               v[3].type == StoredValue::Integer ? quint32(v[3].integer) : 0, text(v[4])});
        }
        return true;
    });
    schemaWhole_ = !treeDamaged_ && !schema_.empty();
}

bool RowRecovery::holdsNoTableOfOurs() const {
    return schemaWhole_ && std::all_of(findings_.begin(), findings_.end(), [](const TableFindings &f) { return f.absent; });
}

bool RowRecovery::readTable(Table t, quint32 root, const std::function<bool(const FoundRow &)> &sink) {
    treeDamaged_ = false;
    lost_.clear();
    widths_ = {};
    Shape &shape = shape_[size_t(t)];
    shape.walked = true;
    std::optional<qint64> last;
    std::vector<qint64> &found = found_[size_t(t)];
    const bool ok = walkTable(root, std::nullopt, std::nullopt, 0,
                              [&](const BTreePage &page, std::optional<qint64> low, std::optional<qint64> high, int depth) {
        Leaf leaf = readLeaf(page);
        if (leaf.records.empty()) {
            // Only a table's root may be an empty leaf.
            if (page.number != root || leaf.unreadable) {
                treeDamaged_ = true;
                lost_.push_back({low, high, depth});
            }
            owner_[page.number] = Tree;
            return true;
        }
        // A pointer gone astray may lead to another table's page: it is
        // left for the pages no tree leads to.
        if (matchLeaf(leaf.records, everyTable, t) != t) {
            treeDamaged_ = true;
            lost_.push_back({low, high, depth});
            return true;
        }
        owner_[page.number] = Tree;
        qint64 rows = 0;
        for (size_t i = 0; i < leaf.records.size(); ++i) {
            const qint64 rowid = leaf.cells[i].rowid;
            const bool inOrder = (!last || rowid > *last) && (!low || rowid > *low) && (!high || rowid <= *high);
            if (!inOrder || fit(leaf.records[i], t) < 0) {
                treeDamaged_ = true;
                ++shape.cellsLost;
                continue;
            }
            for (quint32 o : leaf.cells[i].overflow)
                owner_[o] = Overflow;
            last = rowid;
            found.push_back(rowid);
            ++rows;
            if (!sink(FoundRow{t, rowid, inOurColumns(std::move(leaf.records[i]), t), true}))
                return false;
        }
        if (leaf.unreadable)
            treeDamaged_ = true;
        shape.cellsLost += leaf.unreadable;
        ++shape.leaves;
        shape.rows += rows;
        shape.mostOnALeaf = std::max(shape.mostOnALeaf, rows + leaf.unreadable);
        if (!shape.leafDepth)
            shape.leafDepth = depth;
        return true;
    });
    findings_[size_t(t)].whole = ok && !treeDamaged_;
    shape.lost = std::move(lost_);
    shape.widths = widths_;
    return ok;
}

void RowRecovery::readSequence(quint32 root) {
    walkTable(root, std::nullopt, std::nullopt, 0,
              [this](const BTreePage &page, auto, auto, int) {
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
              [this](const BTreePage &page, auto, auto, int) {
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
            if (fit(leaf.records[i], *t) < 0 || sorted(found_[n], rowid) || extra[n].count(rowid) ||
                (indexWhole_[n] && !sorted(indexed_[n], rowid)))
                continue;
            for (quint32 o : leaf.cells[i].overflow)
                if (claimable(o))
                    owner_[o] = Overflow;
            extra[n].insert(rowid);
            if (!sink(FoundRow{*t, rowid, inOurColumns(std::move(leaf.records[i]), *t), false}))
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
    auto entryOf = [this](const QString &name) -> const SchemaEntry * {
        for (const SchemaEntry &e : schema_)
            if (e.type == QLatin1StringView("table") && e.name.compare(name, Qt::CaseInsensitive) == 0)
                return &e;
        return nullptr;
    };
    for (Table t : allTables) {
        const SchemaEntry *e = entryOf(tableName(t));
        if (!e && schemaWhole_) {
            findings_[size_t(t)].absent = true;
            findings_[size_t(t)].whole = true;
            continue;
        }
        if (e)
            readLayout(t, e->sql);
        if (e && e->root && !readTable(t, e->root, sink))
            return false;
    }
    if (const SchemaEntry *e = entryOf(QStringLiteral("sqlite_sequence")); e && e->root)
        readSequence(e->root);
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
            else if (const std::optional<Estimate> about = estimateLost(t)) {
                f.lostAbout = std::max(about->lost, missing);
                f.moreMayBeLost = about->maybeMore;
            }
        }
    }
    return true;
}

// The rows lost with the parts of the tree that could not be read, as the
// tree's own pages put them: each part held the rowids between the keys
// around it, no more than its leaves can hold when the tree's height is
// known. The last part ends at the highest rowid the file names (a row,
// an index entry, the studies' last number): when it lies above the leaves,
// more rows may have followed. Without that, or where the keys around a
// part were lost, a part holds what the parts beside it hold, or its leaves
// what a leaf read holds on average. Rows of a part found elsewhere are not
// lost. None when nothing tells: the top of the tree lost, or nothing to go
// by.
std::optional<RowRecovery::Estimate> RowRecovery::estimateLost(Table t) const {
    const Shape &s = shape_[size_t(t)];
    if (!s.walked)
        return std::nullopt;
    const std::vector<qint64> &found = found_[size_t(t)];
    const auto foundIn = [&](std::optional<qint64> low, std::optional<qint64> high) {
        const auto from = low ? std::upper_bound(found.begin(), found.end(), *low) : found.begin();
        const auto to = high ? std::upper_bound(found.begin(), found.end(), *high) : found.end();
        return qint64(std::max<std::ptrdiff_t>(0, to - from));
    };
    // The leaves below a part: at most as many as the widest page read
    // leads to, usually as many as the pages below the top lead to.
    const auto leavesUnder = [&](const LostSubtree &l, bool most) {
        const qint64 width = most || !s.widths.pagesBelowTop ? s.widths.most
                                                             : s.widths.belowTop / s.widths.pagesBelowTop;
        qint64 n = 1;
        for (int h = s.leafDepth - l.depth; h > 0 && n < (qint64(1) << 32); --h)
            n *= std::max<qint64>(width, 2);
        return n;
    };
    // Whether the parts at a depth are leaves, when no leaf was read: none of
    // those between keys spans more rowids than a leaf can hold rows.
    const qint64 mostOnAnyLeaf = qint64(reader_.header().usableSize - 8) / (tableDef(t).columnCount() + 5);
    const auto leavesAt = [&](int depth) {
        bool any = false;
        for (const LostSubtree &l : s.lost)
            if (l.depth == depth && l.bounded && l.high) {
                if (*l.high - l.low.value_or(0) > mostOnAnyLeaf)
                    return false;
                any = true;
            }
        return any;
    };
    // The studies' last number ends them for sure; a rowid named, not.
    const bool sure = t == Table::Etude && sequence_;
    std::optional<qint64> highest = sure ? sequence_ : std::nullopt;
    for (const std::vector<qint64> *named : {&found, &indexed_[size_t(t)]})
        if (!sure && !named->empty())
            highest = std::max(highest.value_or(named->back()), named->back());
    bool maybeMore = false;
    std::map<int, std::pair<qint64, qint64>> heldAt; // by depth: rows held by the bounded parts, and how many
    std::vector<std::pair<const LostSubtree *, std::optional<qint64>>> bounded;
    std::vector<const LostSubtree *> unbounded;
    for (const LostSubtree &l : s.lost) {
        if (l.depth == 0)
            return std::nullopt;
        std::optional<qint64> high = l.high;
        if (l.bounded && !high && highest && *highest > l.low.value_or(0)) {
            high = highest;
            maybeMore = maybeMore || (!sure && (s.leafDepth ? s.leafDepth > l.depth : !leavesAt(l.depth)));
        }
        if (!l.bounded || !high) {
            unbounded.push_back(&l);
            continue;
        }
        qint64 held = std::max<qint64>(0, *high - l.low.value_or(0));
        if (s.leafDepth)
            held = std::min(held, s.mostOnALeaf * leavesUnder(l, true));
        bounded.emplace_back(&l, held);
        heldAt[l.depth].first += held;
        heldAt[l.depth].second += 1;
    }
    qint64 lost = s.cellsLost;
    for (const auto &[l, held] : bounded)
        lost += std::max<qint64>(0, *held - foundIn(l->low, l->high));
    for (const LostSubtree *l : unbounded) {
        qint64 held;
        if (const auto at = heldAt.find(l->depth); at != heldAt.end())
            held = at->second.first / at->second.second;
        else if (s.leafDepth)
            held = s.rows * leavesUnder(*l, false) / s.leaves;
        else
            return std::nullopt;
        lost += l->bounded ? std::max<qint64>(0, held - foundIn(l->low, std::nullopt)) : held;
    }
    return Estimate{lost, maybeMore};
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
