#include "utile/Maintenance.h"
#include "tests/utile/UtileFixture.h"
#include "tests/support/KeylessDatabase.h"
#include "common/db/Collation.h"
#include "common/db/Schema.h"
#include "common/db/DatabaseFiles.h"
#include "tests/support/PageMap.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace common::db;
using utile::Maintenance;

namespace {

using Contents = QMap<QString, QStringList>;

void run(sqlite3 *db, const char *sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
}

// Changes the file through a bare connection, as another program would.
void tamper(const QString &path, const std::function<void(sqlite3 *)> &change) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    registerCollation(db);
    change(db);
    sqlite3_close(db);
}

int userVersion(const QString &path) {
    int version = -1;
    tamper(path, [&](sqlite3 *db) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            version = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    });
    return version;
}

struct Case {
    const char *what;
    std::function<void(sqlite3 *)> change;
    // What the new file holds, from what the file held before the change.
    std::function<void(Contents &)> expected;
    QStringList says;
    bool keyless = false; // a file made before the keys
};

} // namespace

// The file is sound as a file but holds what our schema refuses: each time
// the new file holds our schema alone, every row once, and the message says
// what was changed.
TEST(Salvage, RebuildsWhatOurSchemaRefusesAndSaysWhat) {
    const Case cases[] = {
        {"a yes/no value of 5",
         [](sqlite3 *db) {
             run(db, "PRAGMA ignore_check_constraints = ON; UPDATE Labo SET Enfant = 5 WHERE rowid = 3");
         },
         [](Contents &c) {
             QStringList cells = c[QStringLiteral("Labo")][2].split(QLatin1Char('|'));
             cells[1 + 11] = QStringLiteral("1"); // Enfant, after the rowid
             c[QStringLiteral("Labo")][2] = cells.join(QLatin1Char('|'));
         },
         {QStringLiteral("La base de données était endommagée. Lignes récupérées :\n- Laboratoires : 20\n"),
          QStringLiteral("Valeurs oui/non autres que 0 et 1 corrigées : 1."),
          QStringLiteral("Le fichier d'origine est conservé sous le nom « ancien_Labo.mdb ».")}},
        // Rows that differ from the first ones by letter case and trailing
        // blanks only, in a file made before the keys were unique.
        {"duplicates by key",
         [](sqlite3 *db) {
             run(db, "INSERT INTO Labo (Labo, Nom) VALUES ('labo n°1 d''été  ', 'Doublon');"
                     "INSERT INTO Passage (Labo, Medecin, Passage) VALUES ('labo n°2 d''été', 'dr martin ', '9');"
                     "INSERT INTO Visite (Medecin, Labo, Jour, Mois, An) "
                     "  SELECT lower(Medecin), Labo, Jour, Mois, An || ' ' FROM Visite WHERE rowid = 5;"
                     "INSERT INTO Produit (Labo, Produit) VALUES ('LABO N°3 D''ÉTÉ', 'produit 3');");
         },
         [](Contents &) {},
         {QStringLiteral("La base de données a été reconstruite avec les seules tables de Quorvel."),
          QStringLiteral("Lignes en double écartées (une seule est gardée par clé) : 4 (Laboratoires 1, Visites "
                         "autorisées 1, Rendez-vous 1, Produits 1).")},
         true},
        // Given its keys without a word.
        {"a file made before the keys", [](sqlite3 *) {}, [](Contents &) {}, {}, true},
        {"foreign objects",
         [](sqlite3 *db) {
             run(db, "CREATE VIEW Tous AS SELECT * FROM Labo;"
                     "CREATE TRIGGER Efface AFTER INSERT ON Labo BEGIN DELETE FROM Produit; END;"
                     "CREATE TABLE Notes (x); INSERT INTO Notes VALUES ('à moi');"
                     "CREATE INDEX Visite_Heure ON Visite (Heure);");
         },
         [](Contents &) {},
         {QStringLiteral("La base de données a été reconstruite avec les seules tables de Quorvel."),
          QStringLiteral("Éléments étrangers à Quorvel non repris : vue « Tous », déclencheur « Efface », table "
                         "« Notes », index « Visite_Heure ».")}},
    };
    for (const Case &c : cases) {
        // The compaction alone rebuilds a sound file just the same.
        for (bool repair : {true, false}) {
            if (!repair && std::string(c.what) == "a yes/no value of 5")
                continue; // a damaged file waits for the user's yes
            SCOPED_TRACE(std::string(c.what) + (repair ? ", repaired" : ", compacted"));
            UtileFolder f;
            Contents expected = UtileFolder::contents(f.base());
            c.expected(expected);
            if (c.keyless)
                removeKeys(f.base());
            tamper(f.base(), c.change);

            Maintenance m(f.folder());
            utile::Outcome r = repair ? m.repair() : utile::Outcome{true, {}};
            if (r)
                r = m.compact();
            ASSERT_TRUE(r) << r.message.toStdString();
            for (const QString &s : c.says)
                EXPECT_TRUE(r.message.contains(s)) << r.message.toStdString();
            EXPECT_EQ(r.message.isEmpty(), c.says.isEmpty()) << r.message.toStdString();
            EXPECT_EQ(f.names(), (QStringList{QStringLiteral("Labo.mdb"), QStringLiteral("ancien_Labo.mdb")}));
            EXPECT_TRUE(verifyDatabaseFile(f.base(), Check::Full));
            EXPECT_EQ(userVersion(f.base()), SchemaVersion); // the keys unique
            EXPECT_EQ(UtileFolder::contents(f.base()), expected);
        }
    }
}

namespace {

void flipBytes(const QString &path, int from, int to) {
    QByteArray b = readBytes(path);
    for (int i = from; i <= to; ++i)
        b[i] = char(~b[i]);
    writeBytes(path, b);
}

void setBytes(const QString &path, int at, const QByteArray &bytes) {
    QByteArray b = readBytes(path);
    b.replace(at, bytes.size(), bytes);
    writeBytes(path, b);
}

// Whether `message` holds `line`, where "~N" stands for a number written in
// French within `slack` of N.
bool holdsLine(const QString &message, const QString &line, qint64 slack) {
    static const QRegularExpression about(QStringLiteral("~(\\d+)"));
    QList<qint64> truths;
    QString pattern;
    qsizetype at = 0;
    for (const QRegularExpressionMatch &m : about.globalMatch(line)) {
        pattern += QRegularExpression::escape(line.mid(at, m.capturedStart() - at)) +
                   QStringLiteral("(\\d[\\d\\x{202F}\\x{A0} ]*)");
        truths << m.captured(1).toLongLong();
        at = m.capturedEnd();
    }
    const QRegularExpressionMatch m =
        QRegularExpression(pattern + QRegularExpression::escape(line.mid(at))).match(message);
    if (!m.hasMatch())
        return false;
    for (int i = 0; i < truths.size(); ++i)
        if (std::abs(m.captured(i + 1).remove(QRegularExpression(QStringLiteral("\\D"))).toLongLong() - truths[i]) >
            slack)
            return false;
    return true;
}

} // namespace

// Files SQLite refuses though every row is on their pages: each comes back
// whole in our schema, nothing is kept as damaged, and the message says
// what was left out or made empty.
TEST(Salvage, RecoversEveryRowOfAFileSqliteRefuses) {
    const QString allRead = QStringLiteral(
        "La base de données était endommagée. Lignes récupérées :\n- Laboratoires : 20\n- Visites autorisées : 20\n"
        "- Rendez-vous : %1\n- Rendez-vous annulés : 1\n- Produits : 20\n- Études : 20\n"
        "Le fichier d'origine est conservé sous le nom « ancien_Labo.mdb ».").arg(QLocale(QLocale::French).toString(2000));
    const QString rebuilt = QStringLiteral("La base de données a été reconstruite avec les seules tables de Quorvel.");
    struct Case {
        const char *what;
        std::function<void(const QString &)> damage;
        std::function<void(Contents &)> expected;
        QString says;
    };
    const Case cases[] = {
        {"the format's name scrambled", [](const QString &p) { flipBytes(p, 0, 15); }, {}, allRead},
        {"a page size that is none", [](const QString &p) { setBytes(p, 16, QByteArray("\x12\x34", 2)); }, {},
         allRead},
        {"another page size", [](const QString &p) { setBytes(p, 16, QByteArray("\x04\x00", 2)); }, {}, allRead},
        {"bytes 18 to 29 flipped", [](const QString &p) { flipBytes(p, 18, 29); }, {}, allRead},
        {"pointer maps said to be there", [](const QString &p) { flipBytes(p, 52, 55); }, {}, allRead},
        {"a table missing",
         [](const QString &p) { tamper(p, [](sqlite3 *db) { run(db, "DROP TABLE Produit"); }); },
         [](Contents &c) { c[QStringLiteral("Produit")].clear(); },
         rebuilt + QStringLiteral("\nTables absentes du fichier, recréées vides : Produit.")},
        {"a column added",
         [](const QString &p) {
             tamper(p, [](sqlite3 *db) {
                 run(db, "ALTER TABLE Labo ADD COLUMN Remarque TEXT; UPDATE Labo SET Remarque = 'à moi' "
                         "WHERE rowid % 2 = 0");
             });
         },
         {},
         rebuilt + QStringLiteral("\nÉléments étrangers à Quorvel non repris : colonne « Remarque » de la table Labo.")},
        // Columns are read by their names: in another order, one of them missing.
        {"a table made again otherwise",
         [](const QString &p) {
             tamper(p, [](sqlite3 *db) {
                 run(db, "CREATE TABLE P (Note TEXT, Produit TEXT COLLATE RTRIMFOLD, labo TEXT COLLATE RTRIMFOLD);"
                         "INSERT INTO P (rowid, Note, Produit, labo) SELECT rowid, 'x', Produit, Labo FROM Produit;"
                         "DROP TABLE Produit; ALTER TABLE P RENAME TO Produit;");
             });
         },
         {},
         rebuilt + QStringLiteral("\nColonnes absentes du fichier, laissées vides : Infos (table Produit).\n"
                                  "Éléments étrangers à Quorvel non repris : colonne « Note » de la table Produit.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        UtileFolder f;
        Contents expected = UtileFolder::contents(f.base());
        if (c.expected)
            c.expected(expected);
        c.damage(f.base());

        Maintenance m(f.folder());
        utile::Outcome r = m.repair();
        if (r)
            r = m.compact();
        ASSERT_TRUE(r) << r.message.toStdString();
        EXPECT_EQ(r.message, c.says);
        EXPECT_EQ(f.names(), (QStringList{QStringLiteral("Labo.mdb"), QStringLiteral("ancien_Labo.mdb")}));
        EXPECT_TRUE(verifyDatabaseFile(f.base(), Check::Full));
        EXPECT_EQ(UtileFolder::contents(f.base()), expected);
    }
}

// What the message says of the rows lost when no index tells how many there
// were: as many as the table's own pages put, or plainly that it is unknown.
TEST(Salvage, SaysHowManyRowsWereLostAsTheFilePutsIt) {
    struct Case {
        const char *what;
        // Damages the compacted file; the lines expected, "~N" where the
        // count the pages put is N within the rows of a page.
        std::function<QStringList(const QString &path, const PageMap &map)> damage;
        bool longAppointments = false; // enough to make their tree three levels deep
    };
    const QLocale french(QLocale::French);
    const auto zeroIndexes = [](const QString &p, const PageMap &m, Table t) {
        for (const QString &index : m.indexesOf(t))
            zeroPage(p, m.pageSize, m.trees.at(index).root);
    };
    const Case cases[] = {
        // Compaction writes each table's pages after the ones before: the
        // products and studies come last, their top pages first of all.
        {"the products and studies cut off",
         [&](const QString &p, const PageMap &m) {
             const quint32 keep = m.table(Table::Produit).leaves.front() - 1;
             truncatePages(p, m.pageSize, keep);
             return QStringList{QStringLiteral("- Produits : 0 sur environ ~600 (environ ~600 perdues)"),
                                QStringLiteral("- Études : 0 sur environ ~300 (environ ~300 perdues)"),
                                QStringLiteral("Le fichier est incomplet : il y manque %1 pages sur %2.")
                                    .arg(french.toString(m.pages - keep), french.toString(m.pages))};
         }},
        {"a page of products lost with their indexes",
         [&](const QString &p, const PageMap &m) {
             const TreeLayout &products = m.table(Table::Produit);
             zeroPage(p, m.pageSize, products.leaves[3]);
             zeroIndexes(p, m, Table::Produit);
             const auto lost = qint64(products.rowsOf[3].size());
             return QStringList{QStringLiteral("- Produits : %1 sur environ 600 (environ %2 perdues)")
                                    .arg(600 - lost)
                                    .arg(lost)};
         }},
        {"the products' top page lost with their indexes",
         [&](const QString &p, const PageMap &m) {
             zeroPage(p, m.pageSize, m.table(Table::Produit).root);
             zeroIndexes(p, m, Table::Produit);
             return QStringList{QStringLiteral("- Produits : 600 (nombre de lignes perdues inconnu)")};
         }},
        // Long appointments make a tree of three levels. With the pages just
        // below its top lost, the leaves of the second are found all the same.
        {"pages below the appointments' top lost with the leaves of the first",
         [&](const QString &p, const PageMap &m) {
             const TreeLayout &visits = m.table(Table::Visite);
             EXPECT_GE(visits.middle.size(), 2u);
             qint64 lost = 0;
             for (size_t i = 0; i < visits.leaves.size(); ++i)
                 if (visits.middleOf[i] == 0) {
                     zeroPage(p, m.pageSize, visits.leaves[i]);
                     lost += qint64(visits.rowsOf[i].size());
                 }
             for (quint32 page : visits.middle)
                 zeroPage(p, m.pageSize, page);
             zeroIndexes(p, m, Table::Visite);
             // Rows may have followed the last one the file names.
             return QStringList{QStringLiteral("- Rendez-vous : %1 (environ ~%2 perdues, peut-être davantage)")
                                    .arg(french.toString(2000 + 4000 - lost))
                                    .arg(lost)};
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        UtileFolder f;
        tamper(f.base(), [&](sqlite3 *db) {
            if (c.longAppointments)
                run(db, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 3999) "
                        "INSERT INTO Visite (Medecin, Labo, Jour, Mois, An, ProduitsPresentes) SELECT 'DR MARTIN', "
                        "'LABO N°' || (i % 20) || ' D''ÉTÉ', printf('%02d', 1 + i / 20 % 28), '01', "
                        "CAST(2100 + i / 560 AS TEXT), printf('%.*c', 480, 'P') FROM n;");
            run(db, "WITH RECURSIVE n(i) AS (SELECT 20 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
                    "INSERT INTO Produit (Labo, Produit, Infos) SELECT 'LABO N°' || (i % 20) || ' D''ÉTÉ', "
                    "'PRODUIT ' || i, 'Boîte de ' || i FROM n;"
                    "WITH RECURSIVE n(i) AS (SELECT 20 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
                    "INSERT INTO Etude (Labo, Medecin, NomEtude, Commentaire) SELECT 'LABO N°' || (i % 20) || "
                    "' D''ÉTÉ', 'DR MARTIN', 'Étude ' || i, printf('%.*c', 100, 'x') FROM n;");
        });
        ASSERT_TRUE(Maintenance(f.folder()).compact());
        const PageMap map(f.base());
        qint64 slack = 0;
        for (Table t : {Table::Visite, Table::Produit, Table::Etude})
            for (const std::vector<qint64> &rows : map.table(t).rowsOf)
                slack = std::max(slack, qint64(rows.size()));
        const QStringList says = c.damage(f.base(), map);

        Maintenance m(f.folder());
        utile::Outcome r = m.repair();
        if (r)
            r = m.compact();
        ASSERT_TRUE(r) << r.message.toStdString();
        for (const QString &line : says)
            EXPECT_TRUE(holdsLine(r.message, line, slack)) << line.toStdString() << "\n" << r.message.toStdString();
    }
}
