/*
 * Turns a SQLite result code into a short French reason. The first overload picks a fixed sentence
 * from the primary code, and adds the system's own text for open and input/output failures when an
 * errno is given. The second reads a connection's last extended code and system errno and passes
 * them to the first.
 */
#include "common/db/SqliteErrors.h"

#include "platform/services/SystemErrors.h"

#include <cerrno>
#include <sqlite3.h>

namespace common::db {

QString sqliteErrorText(int rc, int systemErrno) {
    // Extended codes keep their primary code in the low eight bits, so masking routes each one to
    // its primary case: SQLITE_IOERR_WRITE, (3 << 8) | 10 = 778, gives 778 & 0xFF = 10, which is
    // SQLITE_IOERR.
    switch (rc & 0xFF) {
    case SQLITE_OK:
        return QStringLiteral("aucune erreur");
    case SQLITE_FULL:
        return QStringLiteral("le disque est plein");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("la base est utilisée par un autre poste");
    case SQLITE_READONLY:
        return QStringLiteral("la base est en lecture seule");
    case SQLITE_CORRUPT:
        return QStringLiteral("la base est endommagée");
    case SQLITE_NOTADB:
        return QStringLiteral("le fichier n'est pas une base de données");
    case SQLITE_CANTOPEN:
        return systemErrno ? QStringLiteral("le fichier ne peut pas être ouvert (%1)")
                                 .arg(platform::systemErrorText(systemErrno))
                           : QStringLiteral("le fichier ne peut pas être ouvert");
    case SQLITE_IOERR:
        // When SQLite recorded a system error, its text replaces the generic disk sentence rather
        // than being added to it.
        return systemErrno ? platform::systemErrorText(systemErrno)
                           : QStringLiteral("erreur de lecture ou d'écriture sur le disque");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("accès refusé");
    case SQLITE_NOMEM:
        return QStringLiteral("mémoire insuffisante");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("la base refuse la ligne (clé déjà présente ou valeur refusée)");
    case SQLITE_TOOBIG:
        return QStringLiteral("une valeur est trop grande pour la base");
    case SQLITE_SCHEMA:
        return QStringLiteral("la structure de la base a changé pendant l'opération");
    case SQLITE_INTERRUPT:
        return QStringLiteral("opération interrompue");
    case SQLITE_PROTOCOL:
        return QStringLiteral("le verrouillage de la base a échoué (partage réseau ?)");
    default:
        // The unmasked `rc` is printed here, so an unknown extended code stays visible in full.
        return QStringLiteral("erreur interne de la base de données (code %1)").arg(rc);
    }
}

QString sqliteErrorText(sqlite3 *db) {
    // A null connection has no error state to read. It is reported as a file that cannot be
    // opened, with the system's text for ENOMEM.
    if (!db)
        return sqliteErrorText(SQLITE_CANTOPEN, ENOMEM);
    return sqliteErrorText(sqlite3_extended_errcode(db), sqlite3_system_errno(db));
}

} // namespace common::db
