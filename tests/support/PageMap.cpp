/*
 * Reads a database file's layout from SQLite's dbstat table into a PageMap: for each tree its
 * root, leaves, pages just below the root and overflow chains, and for each table which rowids lie
 * on which leaf. The free functions then overwrite or cut chosen pages of the file directly, so a
 * test can tell from the map which rows a damage loses.
 */
#include "tests/support/PageMap.h"

#include <QFile>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>

using namespace common::db;

PageMap::PageMap(const QString &path) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Runs a query and hands each row to the callback; a failed prepare fails the test and returns
    // from this lambda only, skipping that query.
    auto each = [&](const char *sql, const std::function<void(sqlite3_stmt *)> &row) {
        sqlite3_stmt *st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (sqlite3_step(st) == SQLITE_ROW)
            row(st);
        sqlite3_finalize(st);
    };
    auto text = [](sqlite3_stmt *st, int i) { return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))); };
    each("PRAGMA page_size", [&](sqlite3_stmt *st) { pageSize = sqlite3_column_int(st, 0); });
    each("PRAGMA page_count", [&](sqlite3_stmt *st) { pages = quint32(sqlite3_column_int(st, 0)); });
    // Tree order is path order; an overflow page's path is its leaf's, the
    // cell's number, "+", the page's place in the chain.
    std::map<QString, std::map<QString, size_t>> leafAt; // tree -> leaf path -> leaf index
    struct Chained {
        QString tree;
        size_t leaf;
        int cell;
        quint32 page;
    };
    std::vector<Chained> chained;
    std::map<quint32, int> cellsOf; // leaf -> its cells
    // Rows arrive sorted by tree and path, so a tree's leaves are pushed in key order and each
    // page just below the root comes before the leaves under it.
    each("SELECT name, path, pageno, pagetype, ncell FROM dbstat ORDER BY name, path", [&](sqlite3_stmt *st) {
        TreeLayout &t = trees[text(st, 0)];
        const QString p = text(st, 1);
        const quint32 page = quint32(sqlite3_column_int(st, 2));
        const QString type = text(st, 3);
        if (p == QLatin1String("/"))
            t.root = page;
        if (type == QLatin1String("leaf")) {
            leafAt[text(st, 0)][p] = t.leaves.size();
            t.leaves.push_back(page);
            cellsOf[page] = sqlite3_column_int(st, 4);
            // A leaf belongs to the latest depth-one page seen; when there is none yet, it gets 0.
            t.middleOf.push_back(t.middle.empty() ? 0 : t.middle.size() - 1);
        } else if (type == QLatin1String("internal") && p.count(QLatin1Char('/')) == 2) {
            t.middle.push_back(page);
        } else if (type == QLatin1String("overflow")) {
            const qsizetype plus = p.indexOf(QLatin1Char('+'));
            // An overflow path is the leaf's path, three hex digits for the cell, then + and the
            // chain position: for /00a/003+001 the leaf is /00a/ and the cell is 3.
            const QString leafPath = p.left(plus - 3);
            const int cell = p.mid(plus - 3, 3).toInt(nullptr, 16);
            // The leaf's path sorts before its overflow paths, so its index is already recorded
            // here.
            chained.push_back({text(st, 0), leafAt[text(st, 0)][leafPath], cell, page});
        }
    });
    for (Table table : allTables) {
        TreeLayout &t = trees[tableName(table)];
        std::vector<qint64> rowids;
        each(("SELECT rowid FROM \"" + QByteArray(tableDef(table).name) + "\" ORDER BY rowid").constData(),
             [&](sqlite3_stmt *st) { rowids.push_back(sqlite3_column_int64(st, 0)); });
        // A table's rows lie in its leaves in rowid order.
        size_t next = 0;
        for (quint32 leaf : t.leaves) {
            const int cells = cellsOf[leaf];
            // With leaves of 3 and 2 cells and rowids 1 to 5, the first leaf gets 1, 2, 3 and the
            // second gets 4, 5.
            t.rowsOf.emplace_back(rowids.begin() + qsizetype(next), rowids.begin() + qsizetype(next + size_t(cells)));
            next += size_t(cells);
        }
        // Leaf cell counts that add up to more or fewer than the table's rows fail here.
        EXPECT_EQ(next, rowids.size()) << tableDef(table).name;
    }
    for (const Chained &c : chained) {
        TreeLayout &t = trees[c.tree];
        // Index trees have empty rowsOf, so their overflow pages are skipped; a row's pages are
        // appended in dbstat's path order.
        if (c.leaf < t.rowsOf.size() && size_t(c.cell) < t.rowsOf[c.leaf].size())
            t.overflow[t.rowsOf[c.leaf][size_t(c.cell)]].push_back(c.page);
    }
    sqlite3_close(db);
}

std::set<qint64> PageMap::rowidsOutside(Table t, const std::set<quint32> &lost) const {
    std::set<qint64> out;
    const TreeLayout &l = table(t);
    // A row counts as outside when its own leaf is not in `lost`.
    for (size_t i = 0; i < l.leaves.size(); ++i)
        if (!lost.count(l.leaves[i]))
            out.insert(l.rowsOf[i].begin(), l.rowsOf[i].end());
    return out;
}

std::vector<QString> PageMap::indexesOf(Table t) const {
    std::vector<QString> out;
    // A tree counts as an index when its name is the table's name plus an underscore and
    // tableNamed does not take it for a table.
    const QString prefix = tableName(t) + QLatin1Char('_');
    for (const auto &[name, layout] : trees)
        if (name.startsWith(prefix) && !tableNamed(name))
            out.push_back(name);
    return out;
}

namespace {

void overwrite(const QString &path, qint64 offset, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    f.seek(offset);
    f.write(bytes);
}

} // namespace

// The same seed gives the same bytes, so a damage can be repeated; each byte is the low byte of
// one draw.
void scramblePage(const QString &path, int pageSize, quint32 page, int offset, int length, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(length, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(random());
    // Page numbers start at 1, so page 3 of a file with 4096-byte pages begins at byte 8192.
    overwrite(path, qint64(page - 1) * pageSize + offset, bytes);
}

void zeroPage(const QString &path, int pageSize, quint32 page) {
    overwrite(path, qint64(page - 1) * pageSize, QByteArray(pageSize, '\0'));
}

void truncatePages(const QString &path, int pageSize, quint32 pages) {
    // Keeps the first `pages` pages: 10 pages of 4096 bytes leave a 40960-byte file.
    ASSERT_TRUE(QFile::resize(path, qint64(pages) * pageSize));
}

void writeBigEndian32(const QString &path, qint64 offset, quint32 value) {
    // The most significant byte comes first, so 0x01020304 is written as 01 02 03 04.
    const char b[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    overwrite(path, offset, QByteArray(b, 4));
}
