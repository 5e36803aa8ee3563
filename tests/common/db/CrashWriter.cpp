// Test helper: starts a large write transaction on a database and dies
// before committing, as a power cut would, leaving a hot journal behind.
#include "common/db/Collation.h"

#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc != 2)
        return 2;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    common::db::registerCollation(db);
    // A tiny page cache makes SQLite write changed pages into the file
    // before the commit, after saving the originals in the journal.
    sqlite3_exec(db, "PRAGMA cache_size = 2", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "UPDATE \"Labo\" SET \"Nom\" = 'ÉCRASÉ'", nullptr, nullptr, nullptr);
    for (int i = 0; i < 2000; ++i) {
        char sql[200];
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO \"Visite\" (\"Medecin\", \"Labo\", \"Jour\", \"Mois\", \"An\") "
                      "VALUES ('DR %d', 'LABO %d', '01', '02', '2024')",
                      i % 7, i);
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            return 1;
        }
    }
    _exit(3); // no commit, no close
}
