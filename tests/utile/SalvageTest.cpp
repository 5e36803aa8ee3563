#include "utile/Maintenance.h"
#include "tests/utile/UtileFixture.h"
#include "tests/support/KeylessDatabase.h"
#include "common/db/Collation.h"
#include "common/db/Schema.h"
#include "common/db/DatabaseFiles.h"

#include <QFile>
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
