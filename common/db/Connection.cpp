/*
 * Owns the SQLite handle's lifetime, a cache of prepared statements keyed by their SQL text, the
 * last failure, and the list of attached controls that close and the transaction callbacks notify.
 */
#include "common/db/Connection.h"

#include <sqlite3.h>

namespace common::db {

Connection::~Connection() { close(); }

void Connection::close() {
    if (!db)
        return;
    // Controls are told first, while the handle is still open, so they can write pending fields;
    // the loop runs on a copy so a control leaving the list meanwhile does not disturb it.
    const std::vector<AttachedControl *> attached = controls;
    for (AttachedControl *c : attached)
        c->connectionClosing();
    // Cached statements are finalized before the handle is closed.
    for (sqlite3_stmt *st : std::as_const(cache_))
        sqlite3_finalize(st);
    cache_.clear();
    sqlite3_close_v2(db);
    db = nullptr;
    txDepth = 0;
}

sqlite3_stmt *Connection::prepare(const QByteArray &sql) {
    if (!db) {
        notOpen();
        return nullptr;
    }
    if (sqlite3_stmt *st = cache_.value(sql))
        return st;
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &st, nullptr);
    if (rc != SQLITE_OK) {
        failed(rc);
        return nullptr;
    }
    cache_.insert(sql, st);
    return st;
}

void Connection::release(sqlite3_stmt *st) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

bool Connection::exec(const QByteArray &sql) {
    if (!db)
        return notOpen();
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    // failed always returns false, so this yields true only on SQLITE_OK.
    return rc == SQLITE_OK || failed(rc);
}

bool Connection::failed(int rc) {
    setFailure(sqliteFailure(path, rc, db));
    return false;
}

bool Connection::notOpen() {
    setFailure(closedFailure(path));
    return false;
}

void Connection::setFailure(const Failure &f) {
    failure = f.kind;
    error = f.message;
}

void Connection::committed() {
    for (AttachedControl *c : controls)
        c->transactionEnded(true);
}

void Connection::rolledBack() {
    const std::vector<AttachedControl *> attached = controls;
    for (AttachedControl *c : attached)
        c->transactionEnded(false);
}

} // namespace common::db
