/*
 * Builds a small practice file with the real schema, records every row as SQLite reads it, damages
 * the file in a chosen way and runs RowRecovery over a PageReader on it. PageMap, taken while the
 * file is still sound, gives the page layout that predicts which rowids must come back. The checks
 * require exactly the rows outside the lost pages, each found once and unaltered, or cut only
 * where an overflow chain broke. They also require per-table findings that agree: rows found,
 * whole, rows before and lost at least. A second test checks the schema entries read back and the
 * study sequence.
 */
#include "tests/common/db/DbFixture.h"
#include "tests/support/PageMap.h"
#include "common/db/PageReader.h"
#include "common/db/RowRecovery.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace common::db;

namespace {

// A value as text with its kind, alike from SQLite and from the reader.
QString shown(int type, qint64 integer, double real, const QByteArray &bytes) {
    // One letter for the storage class, then the value: for example an integer 7 gives "I7" and a
    // blob gives "B" plus hex. SQLite's values and the reader's values both go through this, so
    // rows compare as text lists.
    switch (type) {
    case SQLITE_NULL:
        return QStringLiteral("N");
    case SQLITE_INTEGER:
        return QStringLiteral("I") + QString::number(integer);
    case SQLITE_FLOAT:
        return QStringLiteral("R") + QString::number(real);
    case SQLITE_TEXT:
        return QStringLiteral("T") + QString::fromUtf8(bytes);
    default:
        return QStringLiteral("B") + QString::fromLatin1(bytes.toHex());
    }
}

QString shown(const StoredValue &v) {
    // v.type is used as an index from 0 to 4, taken as NULL, INTEGER, FLOAT, TEXT and BLOB in that
    // order.
    static const int types[] = {SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB};
    return shown(types[v.type], v.integer, v.real, v.bytes);
}

using TableRows = std::map<qint64, QStringList>; // rowid -> the values but the counter's
using FileRows = std::map<Table, TableRows>;

// Column 0 is the selected rowid, so table column i is read at i + 1. Counter columns are skipped
// here as in recover, so both lists line up column for column.
FileRows rowsBySqlite(sqlite3 *db) {
    FileRows out;
    for (Table t : allTables) {
        const TableDef &d = tableDef(t);
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = "SELECT rowid, * FROM \"" + QByteArray(d.name) + "\"";
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList values;
            for (int i = 0; i < d.columnCount(); ++i) {
                if (d.kind(i) == Kind::Counter)
                    continue;
                const QByteArray bytes(reinterpret_cast<const char *>(sqlite3_column_blob(st, i + 1)),
                                       sqlite3_column_bytes(st, i + 1));
                values << shown(sqlite3_column_type(st, i + 1), sqlite3_column_int64(st, i + 1),
                                sqlite3_column_double(st, i + 1), bytes);
            }
            // Keyed by rowid, the key recover uses, so each table's rows can be matched one for
            // one.
            out[t][sqlite3_column_int64(st, 0)] = values;
        }
        sqlite3_finalize(st);
    }
    return out;
}

struct Recovered {
    FileRows rows;
    // The index is into the list without the counter column, ready to compare with values.
    std::map<Table, std::map<qint64, int>> cutAt; // rows read in part: the column cut
    std::array<TableFindings, allTables.size()> findings;
    std::vector<SchemaEntry> schema;
    int twice = 0; // rows handed out twice
};

// Opens the damaged file read-only with no Database layer and collects each row the recovery hands
// to the callback, plus each table's findings and the schema read back.
Recovered recover(const QString &path) {
    Recovered out;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QString error;
    const std::unique_ptr<PageReader> reader = PageReader::open(db, &error);
    EXPECT_TRUE(reader) << error.toStdString();
    if (reader) {
        RowRecovery recovery(*reader);
        EXPECT_TRUE(recovery.run([&](const FoundRow &row) {
            const TableDef &d = tableDef(row.table);
            QStringList values;
            for (int i = 0; i < d.columnCount(); ++i)
                if (d.kind(i) != Kind::Counter)
                    values << shown(row.record.values[size_t(i)]);
            // count is 0 or 1 before the assignment below, so twice grows by one for each rowid
            // handed out again.
            out.twice += out.rows[row.table].count(row.rowid);
            out.rows[row.table][row.rowid] = values;
            if (row.record.cut())
                out.cutAt[row.table][row.rowid] = row.record.cutAt - (d.kind(0) == Kind::Counter ? 1 : 0);
            return true;
        }));
        for (Table t : allTables)
            out.findings[size_t(t)] = recovery.findings(t);
        out.schema = recovery.schema();
    }
    sqlite3_close(db);
    return out;
}

// A practice file in small: every table, Visite's tree an interior root over
// tens of leaves, and long texts that run over several pages.
struct SmallPractice {
    TestDb t;
    // The whole fill is one transaction. extra then runs on the same handle after the commit, and
    // the file is closed so it is complete on disk before anyone maps it.
    explicit SmallPractice(const std::function<void(sqlite3 *)> &extra = {}) {
        sqlite3 *db = t.db.handle();
        auto run = [db](const QByteArray &sql) {
            ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        };
        run("BEGIN");
        // Sixty laboratories whose names carry an apostrophe (doubled inside the SQL string) and
        // accented letters, to test text decoding.
        run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
            "INSERT INTO Labo (Labo, Nom, Adresse, Enfant, Marie) SELECT 'LABO ' || i || ' D''ÉTÉ', 'Représentant ' || i, "
            "printf('%d rue des Écoles', i), i % 2, (i / 2) % 2 FROM n");
        // Three doctors per laboratory, so 180 Passage rows.
        run("INSERT INTO Passage (Labo, Medecin, Passage, Abs, DateAbs, Etude_encours) "
            "SELECT Labo, m.v, '4', Labo.rowid % 3 = 0, '', Labo.rowid % 5 = 0 FROM Labo, "
            "(SELECT 'DR MARTIN' AS v UNION ALL SELECT 'DR PETIT' UNION ALL SELECT 'DR ÉMILE') AS m");
        // 3000 visits, i from 0 to 2999. Day is i % 28 + 1, month i / 28 % 12 + 1 and year 2000 +
        // i / 336. For example i = 1000 gives day 21, month 12 and year 2002. Heure is set on
        // every third row only, so NULLs are mixed in.
        run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
            "INSERT INTO Visite (Medecin, Labo, Jour, Mois, An, ProduitsPresentes, Heure) "
            "SELECT 'DR MARTIN', 'LABO ' || (i % 60 + 1) || ' D''ÉTÉ', printf('%02d', i % 28 + 1), "
            "printf('%02d', i / 28 % 12 + 1), CAST(2000 + i / 336 AS TEXT), 'PRODUIT ' || (i % 7) || char(10), "
            "CASE WHEN i % 3 = 0 THEN printf('%02dh30', 8 + i % 10) ELSE NULL END FROM n");
        // One appointment whose products fill three overflow pages, accents included.
        run("UPDATE Visite SET ProduitsPresentes = (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
            "WHERE i < 900) SELECT group_concat('MÉDICAMENT ' || i, char(10)) FROM n) WHERE rowid = 1500");
        // Copies about one visit in a hundred (rowids 7, 107, up to 2907: 30 rows) so Visite_Tmp
        // is not empty.
        run("INSERT INTO Visite_Tmp SELECT Medecin, Labo, Jour, Mois, An, ProduitsPresentes FROM Visite "
            "WHERE rowid % 100 = 7");
        run("INSERT INTO Produit (Labo, Produit, Infos) SELECT Labo, 'PRODUIT ' || rowid, 'Notes' FROM Labo");
        // SQLite's %.*c repeats 'x' rowid * 40 times, so comments grow from 40 to 2400 characters
        // across the sixty studies.
        run("INSERT INTO Etude (Labo, Medecin, NomEtude, DateDebut, DateFin, Commentaire) "
            "SELECT Labo, 'DR PETIT', 'Étude ' || rowid, '01/2024', '01/03/2025', printf('%.*c', rowid * 40, 'x') "
            "FROM Labo");
        run("COMMIT");
        if (extra)
            extra(db);
        t.db.close();
    }
    QString path() const { return t.path; }
};

struct Damage {
    const char *what;
    // Done before the pages are mapped (the file is still sound).
    std::function<void(sqlite3 *)> before;
    // Damages the file; the pages whose rows are lost.
    std::function<std::set<quint32>(const QString &path, const PageMap &map)> damage;
    bool countKnown; // the file still tells how many appointments there were
};

// Rows are read before damage, and the page map is taken from the still-sound file, before
// d.damage runs.
void check(const Damage &d) {
    SCOPED_TRACE(d.what);
    SmallPractice practice(d.before);
    FileRows original;
    {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(practice.path()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        original = rowsBySqlite(db);
        sqlite3_close(db);
    }
    const PageMap map(practice.path());
    const std::set<quint32> lost = d.damage(practice.path(), map);
    const Recovered got = recover(practice.path());

    EXPECT_EQ(got.twice, 0);
    for (Table t : allTables) {
        SCOPED_TRACE(tableDef(t).name);
        // A rowid is expected when its page is not among the pages this case reports lost.
        const std::set<qint64> expected = map.rowidsOutside(t, lost);
        std::set<qint64> found;
        for (const auto &[rowid, values] : got.rows.count(t) ? got.rows.at(t) : TableRows{})
            found.insert(rowid);
        EXPECT_EQ(found, expected);
        // Nothing comes back altered; a text whose overflow broke off comes
        // back as its beginning.
        for (const auto &[rowid, values] : got.rows.count(t) ? got.rows.at(t) : TableRows{}) {
            const QStringList &was = original[t][rowid];
            // A default iterator when the table has no cut rows. It is only compared after the
            // count check on the next line.
            const auto cut = got.cutAt.count(t) ? got.cutAt.at(t).find(rowid) : std::map<qint64, int>::const_iterator();
            if (got.cutAt.count(t) && cut != got.cutAt.at(t).end()) {
                // Columns before the cut must match exactly, and the cut column must be a strictly
                // shorter beginning of the original text.
                EXPECT_EQ(values.mid(0, cut->second), was.mid(0, cut->second)) << rowid;
                EXPECT_TRUE(was[cut->second].startsWith(values[cut->second])) << rowid;
                EXPECT_LT(values[cut->second].size(), was[cut->second].size()) << rowid;
            } else {
                EXPECT_EQ(values, was) << rowid;
            }
        }
        const TableFindings &f = got.findings[size_t(t)];
        // The findings must count exactly the rows expected to come back.
        EXPECT_EQ(f.rows, qint64(expected.size()));
        // A table may only be called whole when no row of it is missing.
        if (f.whole) {
            EXPECT_EQ(expected.size(), original[t].size());
        }
        // Where the file still tells the count, Visite's count before damage and the lost rows
        // must both match. For example, 3000 before with 2900 found means at least 100 lost.
        if (t == Table::Visite && d.countKnown) {
            ASSERT_TRUE(f.rowsBefore);
            EXPECT_EQ(*f.rowsBefore, qint64(original[t].size()));
            EXPECT_EQ(f.lostAtLeast, qint64(original[t].size() - expected.size()));
        }
    }
}

const std::set<quint32> Nothing;

// The appointments' tree, used by most cases below.
const TreeLayout &visit(const PageMap &m) { return m.table(Table::Visite); }

// The pages the year's appointments filled go to the freelist, as they are.
void deleteAYear(sqlite3 *db) {
    // With secure_delete off, freed pages keep their old rows. Year 2003 covers i 1008 to 1343,
    // which is 336 visits.
    sqlite3_exec(db, "PRAGMA secure_delete = OFF; DELETE FROM Visite WHERE An = '2003'", nullptr, nullptr, nullptr);
}

} // namespace

TEST(RowRecovery, EveryRowOnAnIntactPageIsFound) {
    const Damage cases[] = {
        {"nothing damaged", {}, [](const QString &, const PageMap &) { return Nothing; }, true},
        {"the top page of the appointments scrambled", {},
         [](const QString &p, const PageMap &m) {
             // Only the interior root is damaged. Every leaf is intact, so every row is still
             // expected.
             scramblePage(p, m.pageSize, visit(m).root, 0, 64, 1);
             return Nothing;
         },
         true},
        {"a leaf of the appointments zeroed", {},
         [](const QString &p, const PageMap &m) {
             // A leaf from the middle of the tree is zeroed, and exactly the rows on it are
             // expected to be lost.
             const quint32 leaf = visit(m).leaves[visit(m).leaves.size() / 2];
             zeroPage(p, m.pageSize, leaf);
             return std::set<quint32>{leaf};
         },
         true},
        {"cells of a leaf scrambled", {},
         [](const QString &p, const PageMap &m) {
             const quint32 leaf = visit(m).leaves[3];
             scramblePage(p, m.pageSize, leaf, 8, 40, 2); // its cell pointers
             return std::set<quint32>{leaf};
         },
         true},
        {"the file cut short", {},
         [](const QString &p, const PageMap &m) {
             // Two thirds of the pages are kept. For example, 300 pages keep 1 to 200, and pages
             // 201 to 300 are lost. countKnown is false here.
             const quint32 keep = m.pages * 2 / 3;
             truncatePages(p, m.pageSize, keep);
             std::set<quint32> gone;
             for (quint32 page = keep + 1; page <= m.pages; ++page)
                 gone.insert(page);
             return gone;
         },
         false},
        {"the header counting pages past the end", {},
         [](const QString &p, const PageMap &m) {
             // Offset 28 of the SQLite header holds the file's size in pages. Claiming 40 more
             // must not make rows appear or go missing.
             writeBigEndian32(p, 28, m.pages + 40);
             return Nothing;
         },
         true},
        {"an overflow chain cut", {},
         [](const QString &p, const PageMap &m) {
             // The second page of rowid 1500's chain of at least three is zeroed. The row still
             // counts as found, but its products text comes back cut.
             const std::vector<quint32> &chain = visit(m).overflow.at(1500);
             EXPECT_GE(chain.size(), 3u);
             zeroPage(p, m.pageSize, chain[1]);
             return Nothing;
         },
         true},
        // The chain must not swallow a page of rows that the walk has yet to reach.
        {"an overflow pointer led to a page of rows", {},
         [](const QString &p, const PageMap &m) {
             // The first four bytes of an overflow page point to the next one. Here that pointer
             // is aimed at the last leaf of the visits' tree.
             writeBigEndian32(p, qint64(visit(m).overflow.at(1500)[0] - 1) * m.pageSize, visit(m).leaves.back());
             return Nothing;
         },
         true},
        {"the schema scrambled", {},
         [](const QString &p, const PageMap &m) {
             // Page 1 holds the schema table past the 100-byte header. With it scrambled, the file
             // no longer tells the count.
             scramblePage(p, m.pageSize, 1, 100, 300, 3);
             return Nothing;
         },
         false},
        // Deleted rows live on in free pages: with the table's tree and all
        // its indexes damaged, only the freelist tells them apart.
        {"deleted appointments beside a damaged tree",
         deleteAYear,
         [](const QString &p, const PageMap &m) {
             // With the root and every index root of Visite damaged, only the freelist separates
             // live visits from the deleted year still on free pages.
             scramblePage(p, m.pageSize, visit(m).root, 0, 64, 4);
             for (const QString &index : m.indexesOf(Table::Visite))
                 zeroPage(p, m.pageSize, m.trees.at(index).root);
             return Nothing;
         },
         false},
        // Without the freelist, the whole indexes tell them apart.
        {"deleted appointments, the freelist lost",
         deleteAYear,
         [](const QString &p, const PageMap &m) {
             scramblePage(p, m.pageSize, visit(m).root, 0, 64, 5);
             // Offset 32 of the header holds the first freelist trunk page. Zero means no
             // freelist.
             writeBigEndian32(p, 32, 0); // the first page of the freelist
             return Nothing;
         },
         true},
    };
    for (const Damage &d : cases)
        check(d);
}

TEST(RowRecovery, ReadsTheSchemaAndTheStudyNumbers) {
    // Adds a view and a trigger, and deletes studies 56 to 60, leaving 55 of the 60.
    SmallPractice practice([](sqlite3 *db) {
        sqlite3_exec(db,
                     "CREATE VIEW Tous AS SELECT * FROM Labo; "
                     "CREATE TRIGGER Efface AFTER INSERT ON Labo BEGIN DELETE FROM Produit; END; "
                     "DELETE FROM Etude WHERE rowid > 55",
                     nullptr, nullptr, nullptr);
    });
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(practice.path()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QString error;
    const auto reader = PageReader::open(db, &error);
    ASSERT_TRUE(reader);
    RowRecovery recovery(*reader);
    ASSERT_TRUE(recovery.run([](const FoundRow &) { return true; }));
    sqlite3_close(db);
    QStringList objects;
    for (const SchemaEntry &e : recovery.schema())
        objects << e.type + QLatin1Char(' ') + e.name;
    EXPECT_TRUE(objects.contains(QStringLiteral("view Tous")));
    EXPECT_TRUE(objects.contains(QStringLiteral("trigger Efface")));
    EXPECT_TRUE(objects.contains(QStringLiteral("table Visite")));
    // The numbers given to deleted studies are not given again.
    EXPECT_EQ(recovery.etudeSequence(), 60);
    // Only the 55 studies left are found as rows.
    EXPECT_EQ(recovery.findings(Table::Etude).rows, 55);
}
