/*
 * Turns a SQLite result code into a Failure for the programs, with its kind and French sentence.
 * It also supplies the fixed sentences for a closed connection and for sending the user to repair.
 * The checks run in a fixed order because several extended codes share one primary code.
 */
#include "common/db/Failure.h"

#include "common/db/SqliteErrors.h"

#include <sqlite3.h>

namespace common::db {

Failure sqliteFailure(const QString &path, int rc, sqlite3 *db) {
    // Extended codes keep the primary code in the low byte, so the mask groups them:
    // SQLITE_BUSY_SNAPSHOT (5 | 2<<8 = 517) masks to 5 and counts as Busy.
    const int primary = rc & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return {FailureKind::Busy, QStringLiteral("La base de données '%1' est utilisée par un autre poste.").arg(path)};
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return {FailureKind::Damaged, QStringLiteral("La base de données '%1' est endommagée.").arg(path)};
    // This is tested on `rc` and on the connection's extended code because `rc` may carry only the
    // primary code. It must come before the plain SQLITE_READONLY test, whose primary code it
    // shares.
    if (rc == SQLITE_READONLY_DBMOVED || (db && sqlite3_extended_errcode(db) == SQLITE_READONLY_DBMOVED)) {
        // Another file took its name (a repair, an update) while this
        // connection stayed on the one before: nothing can be written there.
        return {FailureKind::Other,
                QStringLiteral("La base de données '%1' a été remplacée pendant que le programme était ouvert "
                               "(réparation ou mise à jour).\nFermez le programme, puis relancez-le.")
                    .arg(path)};
    }
    if (primary == SQLITE_READONLY)
        return {FailureKind::Other,
                QStringLiteral("La base de données '%1' est en lecture seule : rien n'a pu y être écrit.").arg(path)};
    if (primary == SQLITE_FULL)
        return {FailureKind::Other,
                QStringLiteral("Le disque de la base de données '%1' est plein : rien n'a pu y être écrit.").arg(path)};
    // Only the unique and primary-key extended codes give KeyRefused, so a bare SQLITE_CONSTRAINT
    // or a NOT NULL or CHECK refusal falls to Other. The text comes from the connection when there
    // is one, otherwise from the code alone.
    return {rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY ? FailureKind::KeyRefused
                                                                                 : FailureKind::Other,
            QStringLiteral("Erreur de la base de données '%1' : %2.")
                .arg(path, db ? sqliteErrorText(db) : sqliteErrorText(rc))};
}

Failure closedFailure(const QString &path) {
    return {FailureKind::Other, QStringLiteral("La base de données '%1' est fermée.").arg(path)};
}

QString repairAdvice() {
    return QStringLiteral("Pour remettre la base en ordre, choisissez « Réparer et compacter la base » dans le menu "
                          "Maintenance de Quorvel.");
}

} // namespace common::db
