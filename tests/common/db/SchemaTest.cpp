/*
 * Checks the database layout against what the rest of the program relies on: each table's column
 * names and order, the kind a value is stored as, how Null and empty text differ, that every query
 * shape is answered through an index, the permissions and contents of a new empty file, that
 * verification refuses any added object, and that unique keys compare as the database's collation
 * does. Each test builds its own TestDb and compares the Database API with raw SQLite calls made
 * on the same handle.
 */
#include "tests/common/db/DbFixture.h"
#include "common/db/DataControl.h"
#include "common/db/Schema.h"
#include "tests/support/KeylessDatabase.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace common::db;

namespace {

QStringList columnsOf(sqlite3 *db, const char *table) {
    QStringList names;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, (QByteArray("PRAGMA table_info(\"") + table + "\")").constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return names;
}

} // namespace

TEST(Schema, EveryTableKeepsItsColumnOrder) {
    TestDb t;
    // The order other copies of the file and the merge rely on.
    const std::pair<const char *, QStringList> expected[] = {
        {"Labo", {"Labo", "Nom", "Tel", "TelP", "CommuneVM", "Adresse", "Laboratoire", "Url", "Email",
                  "Mdp", "Photo", "Enfant", "Marie", "Budget"}},
        {"Passage", {"Labo", "Medecin", "Passage", "Abs", "DateAbs", "Etude_encours"}},
        {"Visite", {"Medecin", "Labo", "Jour", "Mois", "An", "ProduitsPresentes", "Heure"}},
        {"Visite_Tmp", {"Medecin", "Labo", "Jour", "Mois", "An", "ProduitsPresentes"}},
        {"Produit", {"Labo", "Produit", "Infos"}},
        {"Etude", {"Index", "Labo", "Medecin", "NomEtude", "DateDebut", "DateFin", "Commentaire"}},
    };
    // Each table is checked twice: the columns SQLite actually created, and the positions its
    // TableDef reports. columns.value(i) gives an empty string past the end, so a TableDef with
    // more columns than listed fails too.
    for (const auto &[table, columns] : expected) {
        EXPECT_EQ(columnsOf(t.db.handle(), table), columns) << table;
        const TableDef &d = tableDef(*tableNamed(QLatin1String(table)));
        for (int i = 0; i < d.columnCount(); ++i)
            EXPECT_EQ(d.columnName(i), columns.value(i)) << table;
    }
    // Card columns: 2 to 7 text, the two yes/no among 8, 9, 11, 12.
    const TableDef &laboratory = tableDef(Table::Labo);
    // Positions are zero-based in the order above: 2 to 7 are Tel, TelP, CommuneVM, Adresse,
    // Laboratoire and Url.
    for (int p = 2; p <= 7; ++p)
        EXPECT_EQ(laboratory.kind(p), Kind::Text) << p;
    // The position is looked up by name, so either yes/no column may sit at any of the four slots;
    // with the order checked above, Enfant resolves to 11 and Marie to 12.
    for (const char *yn : {"Enfant", "Marie"}) {
        const int p = laboratory.position(QLatin1String(yn));
        EXPECT_TRUE(p == 8 || p == 9 || p == 11 || p == 12) << yn;
        EXPECT_EQ(laboratory.kind(p), Kind::YesNo);
    }
    // A column Labo does not have throws instead of giving a position; Medecin exists only in
    // other tables.
    EXPECT_THROW(laboratory.position(u"Medecin"), std::invalid_argument);
}

TEST(Schema, ValuesKeepTheirKind) {
    TestDb t;
    // Passage is text, so "06" keeps its leading zero. The boolean for Abs reads back raw as
    // integer 1, and Etude_encours, never given, reads 0 rather than Null.
    t.db.insert(Table::Passage, {{QStringLiteral("Labo"), QStringLiteral("X")},
                                 {QStringLiteral("Passage"), QStringLiteral("06")},
                                 {QStringLiteral("Abs"), true}});
    EXPECT_EQ(t.raw(QStringLiteral("SELECT \"Passage\" FROM \"Passage\"")), QVariant(QStringLiteral("06")));
    EXPECT_EQ(t.raw(QStringLiteral("SELECT \"Abs\" FROM \"Passage\"")), QVariant(qint64(1)));
    EXPECT_EQ(t.raw(QStringLiteral("SELECT \"Etude_encours\" FROM \"Passage\"")), QVariant(qint64(0)));
    // The counter numbers the studies.
    const auto a = t.db.insert(Table::Etude, {{QStringLiteral("Labo"), QStringLiteral("X")}});
    const auto b = t.db.insert(Table::Etude, {{QStringLiteral("Labo"), QStringLiteral("Y")}});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*b, *a + 1);
    EXPECT_EQ(t.db.select(RecordSource(Table::Etude).where(u"Index", QString::number(*b)))->text(0, 1),
              QStringLiteral("Y"));
    // Giving Index explicitly makes insert fail, so study numbers come only from the counter.
    EXPECT_FALSE(t.db.insert(Table::Etude, {{QStringLiteral("Index"), 7}}));
}

TEST(Schema, NullAndEmptyReadAlikeAndNullMatchesNothing) {
    TestDb t;
    // The two visits differ only in ProduitsPresentes: Null (an empty QVariant) in the first, an
    // empty string in the second.
    t.addVisite(QStringLiteral("DR A"), QStringLiteral("L"), QStringLiteral("01"), QStringLiteral("01"),
                QStringLiteral("2020"), QVariant());
    t.addVisite(QStringLiteral("DR A"), QStringLiteral("L"), QStringLiteral("02"), QStringLiteral("01"),
                QStringLiteral("2020"), QString(""));
    DataControl data2(t.db);
    // The filter is lower-case "dr a" yet must match both rows stored as "DR A", so Medecin
    // comparisons ignore case.
    ASSERT_TRUE(data2.open(RecordSource(Table::Visite).where(u"Medecin", QStringLiteral("dr a"))));
    ASSERT_EQ(data2.recordCount(), 2);
    // Through DataControl::text, Null and empty both come back as an empty QString, as does Heure,
    // which addVisite never set. Only isNull on column 5 (ProduitsPresentes) tells the two rows
    // apart.
    for (data2.moveFirst(); !data2.eof(); data2.moveNext()) {
        EXPECT_EQ(data2.text(u"ProduitsPresentes"), QString());
        EXPECT_EQ(data2.text(u"Heure"), QString());
    }
    data2.moveFirst();
    EXPECT_TRUE(data2.isNull(5));
    data2.moveNext();
    EXPECT_FALSE(data2.isNull(5));
    // A query for the empty text finds the empty row, never the Null one.
    EXPECT_EQ(t.db.count(RecordSource(Table::Visite).where(u"ProduitsPresentes", QString(""))), 1);
    // Filtering on an empty QVariant selects no rows, even though one row holds Null.
    EXPECT_EQ(t.db.count(RecordSource(Table::Visite).where(u"ProduitsPresentes", QVariant())), 0);
}

TEST(Schema, EveryQueryShapeUsesAnIndex) {
    TestDb t;
    // Each entry is one set of equality filters; every column gets the value "x" before the plan
    // is asked for.
    const std::pair<Table, QStringList> shapes[] = {
        {Table::Labo, {"Labo"}},
        {Table::Labo, {"Nom"}},
        {Table::Passage, {"Labo", "Medecin"}},
        {Table::Passage, {"Labo"}},
        {Table::Passage, {"Medecin"}},
        {Table::Visite, {"Labo", "Medecin"}},
        {Table::Visite, {"Labo"}},
        {Table::Visite, {"Medecin"}},
        {Table::Visite, {"Mois", "An", "Medecin"}},
        {Table::Visite, {"Jour", "Mois", "An", "Labo", "Medecin"}},
        {Table::Visite, {"Medecin", "Jour", "Mois", "An"}},
        {Table::Visite, {"Labo", "Jour", "Mois", "An"}},
        {Table::Visite, {"An", "Medecin"}},
        {Table::Produit, {"Labo"}},
        {Table::Produit, {"Produit"}},
        {Table::Produit, {"Produit", "Labo"}},
        {Table::Etude, {"Labo"}},
        {Table::Etude, {"Labo", "Medecin"}},
        {Table::Etude, {"Medecin"}},
        {Table::Etude, {"Index"}},
    };
    for (const auto &[table, columns] : shapes) {
        RecordSource s(table);
        for (const QString &c : columns)
            s = s.where(c, QStringLiteral("x"));
        const QString plan = t.db.queryPlan(s);
        SCOPED_TRACE(plan.toStdString());
        // SCAN in the plan means the whole table is read; each shape must instead find its rows
        // through a search.
        ASSERT_FALSE(plan.contains(QStringLiteral("SCAN")));
        // Etude's Index alone goes straight to the integer primary key, which is the rowid, so no
        // separate index is expected.
        if (columns == QStringList{QStringLiteral("Index")}) {
            EXPECT_TRUE(plan.contains(QStringLiteral("INTEGER PRIMARY KEY (rowid=?)")));
            continue;
        }
        // Every tested column is a key of the index used, not a filter after it.
        EXPECT_TRUE(plan.contains(QStringLiteral(" USING INDEX ")));
        for (const QString &c : columns)
            EXPECT_TRUE(plan.contains(c + QStringLiteral("=?"))) << c.toStdString();
    }
}

TEST(Schema, TheHistoryIsReadFromItsIndexAloneInItsOrder) {
    TestDb t;
    // A doctor's history: one Medecin, sorted by An, Mois, Jour, then Labo.
    const RecordSource history = RecordSource(Table::Visite)
                                     .where("Medecin", QStringLiteral("x"))
                                     .orderBy("An", true)
                                     .orderBy("Mois", true)
                                     .orderBy("Jour", true)
                                     .orderBy("Labo", true);
    // Checked for the whole history and for a single day of it, so adding equality on An, Mois and
    // Jour must keep the same index.
    for (const RecordSource &s : {history, history.where("An", QStringLiteral("2025")).where("Mois", QStringLiteral("03"))
                                               .where("Jour", QStringLiteral("05"))}) {
        // The second argument names the columns read. COVERING INDEX means all of them, Heure
        // included, come from Visite_Medecin_Date without reading the table. No TEMP B-TREE means
        // the index already gives the sort order, so no sort step is added.
        const QString plan = t.db.queryPlan(s, {"Labo", "Jour", "Mois", "An", "Heure"});
        EXPECT_TRUE(plan.contains(QStringLiteral("USING COVERING INDEX Visite_Medecin_Date"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
    }
}

TEST(Schema, EmptyDatabaseIsPrivateToOwnerAndGroupAndExact) {
    TestDb t;
    // Only the permission bits are compared: read and write for owner, user and group, and nothing
    // for others.
    EXPECT_EQ(QFileInfo(t.path).permissions() & 0x7777,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                  QFile::ReadGroup | QFile::WriteGroup);
    // A new file must pass full verification. createEmptyDatabase must then refuse the path now
    // taken, and the database file built with the program must verify the same way.
    EXPECT_TRUE(t.db.verify(Check::Full));
    QString error;
    EXPECT_FALSE(createEmptyDatabase(t.path, &error)); // never over an existing file
    // What the build ships is the same database.
    EXPECT_TRUE(verifyDatabaseFile(QStringLiteral(SHIPPED_DATABASE), Check::Full));
}

TEST(Schema, VerifyRefusesAnythingAdded) {
    const char *additions[] = {
        "CREATE TRIGGER t AFTER INSERT ON \"Labo\" BEGIN DELETE FROM \"Visite\"; END",
        "CREATE VIEW v AS SELECT * FROM \"Labo\"",
        "CREATE TABLE extra (x)",
        "CREATE INDEX extra_i ON \"Visite\" (\"Heure\")",
        "PRAGMA application_id = 7",
    };
    // Each addition gets a fresh database, so only one difference exists at a time. The handle is
    // closed before verifyDatabaseFile reads the file.
    for (const char *sql : additions) {
        TestDb t;
        ASSERT_EQ(sqlite3_exec(t.db.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        t.db.close();
        const Verdict v = verifyDatabaseFile(t.path);
        EXPECT_FALSE(v) << sql;
        // The refusal must name the database file, so the message shows which file was refused.
        EXPECT_TRUE(v.problem.contains(QStringLiteral("Labo.mdb"))) << v.problem.toStdString();
    }
}

TEST(Schema, EachKeyAllowsOneRowPerValueAsTheDatabaseCompares) {
    // Each case has a first row, a second row that collides with it on the table's key under the
    // collation, and a third row that differs in one key column.
    struct Case {
        Table table;
        Fields first;
        Fields same;  // equal to the first under the collation: refused
        Fields other; // one key column differs: taken
    };
    // Builds Fields from Latin-1 column names and UTF-8 values, so accented keys such as ÉLAN keep
    // their characters.
    auto f = [](std::initializer_list<std::pair<const char *, const char *>> values) {
        Fields out;
        for (const auto &[c, v] : values)
            out.emplace_back(QString::fromLatin1(c), QString::fromUtf8(v));
        return out;
    };
    // From these cases, keys ignore case and trailing spaces but not accents. "élan  " collides
    // with ÉLAN, but ELAN does not. Passage's key is Labo with Medecin, since a different Passage
    // value still collides. Visite's "2025 " equals "2025".
    const Case cases[] = {
        {Table::Labo, f({{"Labo", "ÉLAN"}, {"Nom", "a"}}), f({{"Labo", "élan  "}, {"Nom", "b"}}),
         f({{"Labo", "ELAN"}})},
        {Table::Passage, f({{"Labo", "ALPHA"}, {"Medecin", "DUPONT"}, {"Passage", "6"}}),
         f({{"Labo", "alpha "}, {"Medecin", "Dupont"}, {"Passage", "0"}}), f({{"Labo", "ALPHA"}, {"Medecin", "MARTIN"}})},
        {Table::Visite,
         f({{"Medecin", "DUPONT"}, {"Labo", "ALPHA"}, {"Jour", "05"}, {"Mois", "03"}, {"An", "2025"}}),
         f({{"Medecin", "dupont"}, {"Labo", "Alpha"}, {"Jour", "05"}, {"Mois", "03"}, {"An", "2025 "}}),
         f({{"Medecin", "DUPONT"}, {"Labo", "ALPHA"}, {"Jour", "06"}, {"Mois", "03"}, {"An", "2025"}})},
        {Table::Produit, f({{"Labo", "ALPHA"}, {"Produit", "DOLIPRANE"}}), f({{"Labo", "ALPHA"}, {"Produit", "Doliprane"}}),
         f({{"Labo", "BETA"}, {"Produit", "DOLIPRANE"}})},
    };
    for (const Case &c : cases) {
        TestDb t;
        const QString name = tableName(c.table);
        ASSERT_TRUE(t.db.insert(c.table, c.first)) << name.toStdString();
        EXPECT_FALSE(t.db.insert(c.table, c.same)) << name.toStdString();
        // lastFailure tells a key refusal apart from other failures.
        EXPECT_EQ(t.db.lastFailure(), FailureKind::KeyRefused) << t.db.lastError().toStdString();
        EXPECT_TRUE(t.db.insert(c.table, c.other)) << name.toStdString();
        // Changing a row onto another's key is refused too.
        EXPECT_FALSE(t.db.update(RecordSource(c.table).where(c.other.front().first, c.other.front().second)
                                     .where(c.other.back().first, c.other.back().second),
                                 c.same));
        EXPECT_EQ(t.db.count(RecordSource(c.table)), 2) << name.toStdString();
        // A Null key column repeats nothing.
        EXPECT_TRUE(t.db.insert(c.table, {}));
        EXPECT_TRUE(t.db.insert(c.table, {}));
    }
    // A study is its number, whatever it holds.
    TestDb t;
    // Two studies with the same Labo and NomEtude are both taken, since only Index identifies a
    // study.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(t.db.insert(Table::Etude, {{QStringLiteral("Labo"), QStringLiteral("ALPHA")},
                                               {QStringLiteral("NomEtude"), QStringLiteral("X")}}));
}

TEST(Schema, AFileMadeBeforeTheKeysIsStillOurs) {
    TestDb t;
    t.db.close();
    // With the keys stripped from the closed file, full verification and a read-only open must
    // still accept it.
    removeKeys(t.path);
    EXPECT_TRUE(verifyDatabaseFile(t.path, Check::Full));
    OpenOptions o;
    o.readOnly = true;
    OpenResult r = Database::open(t.path, o);
    ASSERT_TRUE(r) << r.message.toStdString();
    EXPECT_TRUE(r.db.verify());
}
