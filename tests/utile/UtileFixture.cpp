#include "tests/utile/UtileFixture.h"

#include "common/Paths.h"
#include "common/db/Collation.h"
#include "common/db/Database.h"
#include "common/db/Schema.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace common::db;

UtileFolder::UtileFolder() {
    QString error;
    EXPECT_TRUE(createEmptyDatabase(base(), &error)) << error.toStdString();
    fillDatabase(base());
}

QString UtileFolder::base() const { return file(common::files::Base); }

QStringList UtileFolder::names() const {
    return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QMap<QString, QStringList> UtileFolder::contents(const QString &path) {
    QMap<QString, QStringList> out;
    OpenResult r = Database::open(path, {.readOnly = true});
    if (!r) {
        ADD_FAILURE() << r.message.toStdString();
        return out;
    }
    for (Table t : allTables) {
        const auto rows = r.db.select(RecordSource(t));
        EXPECT_TRUE(rows) << r.db.lastError().toStdString();
        QStringList &lines = out[tableName(t)];
        for (int i = 0; rows && i < rows->size(); ++i) {
            QStringList cells{QString::number(rows->rowid(i))};
            for (int c = 0; c < rows->columnCount(); ++c)
                cells << rows->text(i, c);
            lines << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

void fillDatabase(const QString &path, int visites) {
    OpenResult r = Database::open(path);
    ASSERT_TRUE(r) << r.message.toStdString();
    Database db = r.db;
    ASSERT_TRUE(db.transaction([&] {
        for (int i = 0; i < 20; ++i) {
            const QString labo = QStringLiteral("LABO N°%1 D'ÉTÉ").arg(i);
            db.insert(Table::Labo,
                      {{"Labo", labo}, {"Nom", QStringLiteral("Représentant %1").arg(i)}, {"Enfant", i % 2 == 0}});
            db.insert(Table::Passage,
                      {{"Labo", labo}, {"Medecin", QStringLiteral("DR MARTIN")}, {"Passage", QStringLiteral("4")}});
            db.insert(Table::Produit, {{"Labo", labo}, {"Produit", QStringLiteral("PRODUIT %1").arg(i)}});
            db.insert(Table::Etude, {{"Labo", labo},
                                     {"Medecin", QStringLiteral("DR MARTIN")},
                                     {"NomEtude", QStringLiteral("Étude %1").arg(i)},
                                     {"DateFin", QStringLiteral("01/03/2027")}});
        }
        for (int i = 0; i < visites; ++i)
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

namespace {

quint32 be(const QByteArray &b, qsizetype at, int n) {
    quint32 v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | quint8(b[at + i]);
    return v;
}

} // namespace

int damageVisiteLeaf(const QString &path) {
    int root = 0;
    int rows = 0;
    {
        OpenResult r = Database::open(path, {.readOnly = true});
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(r.db.handle(), "SELECT rootpage FROM sqlite_schema WHERE name = 'Visite'", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            root = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return 0;
    }
    const QByteArray file = f.readAll();
    const int pageSize = int(be(file, 16, 2));
    const qsizetype page = qsizetype(root - 1) * pageSize;
    // An interior table page: its cells start with the page number of a child.
    if (root <= 1 || quint8(file[page]) != 0x05) {
        ADD_FAILURE() << "the Visite table has no interior root page";
        return 0;
    }
    const int cells = int(be(file, page + 3, 2));
    const int cell = int(be(file, page + 12 + 2 * (cells / 2), 2));
    const quint32 child = be(file, page + cell, 4);
    const qsizetype leaf = qsizetype(child - 1) * pageSize;
    if (quint8(file[leaf]) != 0x0D) {
        ADD_FAILURE() << "the chosen child is no leaf";
        return 0;
    }
    rows = int(be(file, leaf + 3, 2));
    f.seek(leaf);
    f.write(QByteArray(pageSize, '\x55'));
    return rows;
}

Holder::Holder(const QString &path, bool write) {
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    registerCollation(db_);
    EXPECT_EQ(sqlite3_exec(db_, write ? "BEGIN IMMEDIATE" : "BEGIN; SELECT count(*) FROM \"Labo\"", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
}

Holder::~Holder() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
}
