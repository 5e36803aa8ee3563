#pragma once
// Where a database file keeps each row, read from SQLite's own page
// statistics (the dbstat table), and the means to damage chosen pages: the
// rows a damage costs are known before it is done.
#include "common/db/Tables.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <set>
#include <vector>

struct TreeLayout {
    quint32 root = 0;
    std::vector<quint32> leaves;               // in key order
    std::vector<std::vector<qint64>> rowsOf;   // table trees: each leaf's rowids, in order
    std::vector<quint32> middle;               // the pages just below the root, in key order, when not leaves
    std::vector<size_t> middleOf;              // with them: for each leaf, which one it lies below
    std::map<qint64, std::vector<quint32>> overflow; // table trees: a row's overflow pages, in chain order
};

struct PageMap {
    explicit PageMap(const QString &path);
    int pageSize = 0;
    quint32 pages = 0;
    std::map<QString, TreeLayout> trees; // by table or index name

    const TreeLayout &table(common::db::Table t) const { return trees.at(common::db::tableName(t)); }
    // The rowids of the table whose leaf is none of `lost`.
    std::set<qint64> rowidsOutside(common::db::Table t, const std::set<quint32> &lost) const;
    // The indexes of a table.
    std::vector<QString> indexesOf(common::db::Table t) const;
};

// Page numbers count from 1, as in the file format.
void scramblePage(const QString &path, int pageSize, quint32 page, int offset, int length, unsigned seed);
void zeroPage(const QString &path, int pageSize, quint32 page);
void truncatePages(const QString &path, int pageSize, quint32 pages);
void writeBigEndian32(const QString &path, qint64 offset, quint32 value);
