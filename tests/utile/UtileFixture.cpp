/*
 * Builds test program folders holding a filled "Labo.mdb", reads every table of a database back as
 * text, damages one leaf page of the Visite table and holds a database open from a second SQLite
 * connection. A UtileFolder creates an empty database of the schema at its base path and fills it
 * at construction, so each test starts from the same rows. contents is static and opens its file
 * read-only, so it can inspect any copy the tool produced. Holder keeps its transaction open from
 * construction to destruction.
 */
#include "tests/utile/UtileFixture.h"

#include "common/Paths.h"
#include "common/db/Collation.h"
#include "common/db/Database.h"
#include "common/db/Schema.h"
#include "tests/support/PageMap.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace common::db;

UtileFolder::UtileFolder() {
    QString error;
    EXPECT_TRUE(createEmptyDatabase(base(), &error)) << error.toStdString();
    // Runs even when creation failed: fillDatabase then reports its own failure.
    fillDatabase(base());
}

QString UtileFolder::base() const { return file(common::files::Base); }

QStringList UtileFolder::names() const {
    return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList UtileFolder::keptDamaged() const {
    return QDir(folder()).entryList({QStringLiteral("Labo endommagé du *.mdb")}, QDir::Files, QDir::Name);
}

QMap<QString, QStringList> UtileFolder::contents(const QString &path) {
    QMap<QString, QStringList> out;
    // Any failure to open is recorded as a test failure and yields an empty map.
    OpenResult r = Database::open(path, {.readOnly = true});
    if (!r) {
        ADD_FAILURE() << r.message.toStdString();
        return out;
    }
    for (Table t : allTables) {
        const auto rows = r.db.select(RecordSource(t));
        EXPECT_TRUE(rows) << r.db.lastError().toStdString();
        // The entry is created before the rows are checked, so a table whose select fails still
        // appears, with no lines.
        QStringList &lines = out[tableName(t)];
        for (int i = 0; rows && i < rows->size(); ++i) {
            // Each line starts with the rowid, then every column, joined by '|'.
            QStringList cells{QString::number(rows->rowid(i))};
            for (int c = 0; c < rows->columnCount(); ++c)
                cells << rows->text(i, c);
            lines << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

void fillDatabase(const QString &path, int visits) {
    OpenResult r = Database::open(path);
    // ASSERT_* in a void function returns from it, so a failure leaves the file unfilled.
    ASSERT_TRUE(r) << r.message.toStdString();
    Database db = r.db;
    // One transaction for all inserts; the lambda's true lets it commit.
    ASSERT_TRUE(db.transaction([&] {
        for (int i = 0; i < 20; ++i) {
            const QString laboratory = QStringLiteral("LABO N°%1 D'ÉTÉ").arg(i);
            db.insert(Table::Labo,
                      {{"Labo", laboratory}, {"Nom", QStringLiteral("Représentant %1").arg(i)}, {"Enfant", i % 2 == 0}});
            db.insert(Table::Passage,
                      {{"Labo", laboratory}, {"Medecin", QStringLiteral("DR MARTIN")}, {"Passage", QStringLiteral("4")}});
            db.insert(Table::Produit, {{"Labo", laboratory}, {"Produit", QStringLiteral("PRODUIT %1").arg(i)}});
            db.insert(Table::Etude, {{"Labo", laboratory},
                                     {"Medecin", QStringLiteral("DR MARTIN")},
                                     {"NomEtude", QStringLiteral("Étude %1").arg(i)},
                                     {"DateFin", QStringLiteral("01/03/2027")}});
        }
        // Visit i goes to laboratory i % 20 on day 1 + i % 28, month 1 + (i / 28) % 12, year 2000
        // + i / 336; for i = 400 that is laboratory 0 on 09/03/2001, and the default 2000 visits
        // span 2000 to 2005.
        for (int i = 0; i < visits; ++i)
            db.insert(Table::Visite, {{"Medecin", QStringLiteral("DR MARTIN")},
                                      {"Labo", QStringLiteral("LABO N°%1 D'ÉTÉ").arg(i % 20)},
                                      {"Jour", QStringLiteral("%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
                                      {"Mois", QStringLiteral("%1").arg(1 + i / 28 % 12, 2, 10, QLatin1Char('0'))},
                                      {"An", QString::number(2000 + i / 336)},
                                      {"ProduitsPresentes", QStringLiteral("PRODUIT %1\n").arg(i % 20)}});
        db.insert(Table::Visite_Tmp,
                  {{"Medecin", QStringLiteral("DR MARTIN")}, {"Labo", QStringLiteral("LABO N°1 D'ÉTÉ")}});
        return true;
    }));
    db.close();
}

int damageVisiteLeaf(const QString &path) {
    const PageMap map(path);
    const TreeLayout &visit = map.table(Table::Visite);
    // At least three leaves ensure the middle one is neither the first nor the last.
    if (visit.leaves.size() < 3) {
        ADD_FAILURE() << "the Visite table has too few pages";
        return 0;
    }
    // With 5 leaves, leaf index 2 is scrambled over its whole page.
    const size_t middle = visit.leaves.size() / 2;
    scramblePage(path, map.pageSize, visit.leaves[middle], 0, map.pageSize, 7);
    // The row count of that page tells a test how many rows a salvage can lose; 0 on failure.
    return int(visit.rowsOf[middle].size());
}

Holder::Holder(const QString &path, bool write) {
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Registered so that statements on tables using that collation can run on this raw handle.
    registerCollation(db_);
    // A deferred BEGIN takes no lock until it reads, hence the SELECT for a shared lock; BEGIN
    // IMMEDIATE takes the reserved lock at once.
    EXPECT_EQ(sqlite3_exec(db_, write ? "BEGIN IMMEDIATE" : "BEGIN; SELECT count(*) FROM \"Labo\"", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
}

Holder::~Holder() {
    // Rolling back lets the lock go before the connection closes.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
}
