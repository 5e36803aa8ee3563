#pragma once
// The shared state behind Database handles and data controls: the SQLite
// handle, its statements, its last failure. Internal to the database layer.
#include "common/db/AttachedControl.h"
#include "common/db/Failure.h"
#include "common/db/OpenReport.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace common::db {

class Connection {
public:
    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection();

    sqlite3 *db = nullptr;
    QString path;
    QString error;
    FailureKind failure = FailureKind::None;
    int txDepth = 0;
    OpenReport report; // what the open found
    std::vector<AttachedControl *> controls; // so that close and rollback reach them

    bool isOpen() const { return db != nullptr; }
    // Closes the data controls (they write their pending fields), then the file.
    void close();

    // A prepared statement, kept for reuse; null on failure (error set).
    // Every use runs it to its end and hands it back with release().
    sqlite3_stmt *prepare(const QByteArray &sql);
    void release(sqlite3_stmt *st);
    bool exec(const QByteArray &sql);
    // Records SQLite's failure `rc` (or the connection closed) as the last
    // failure; returns false.
    bool failed(int rc);
    bool notOpen();

    void committed();
    void rolledBack();

private:
    void setFailure(const Failure &f);

    QHash<QByteArray, sqlite3_stmt *> cache_;
};

} // namespace common::db
