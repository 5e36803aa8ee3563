#pragma once
// The shared state behind Database handles and data controls. Internal to
// the database layer.
#include "common/db/RecordSource.h"
#include "common/db/OpenReport.h"
#include "common/db/Database.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <initializer_list>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace common::db {

class DataControl;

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
    std::vector<DataControl *> controls; // attached, so that close and rollback reach them

    bool isOpen() const { return db != nullptr; }
    // Closes the data controls (they write their pending fields), then the file.
    void close();

    // A prepared statement, kept for reuse; null on failure (error set).
    // Every use runs it to its end and hands it back with release().
    sqlite3_stmt *prepare(const QByteArray &sql);
    void release(sqlite3_stmt *st);
    bool exec(const QByteArray &sql);
    // Records SQLite's failure `rc` in `error`; returns false.
    bool failed(int rc);
    bool notOpen();

    void committed();
    void rolledBack();

private:
    QHash<QByteArray, sqlite3_stmt *> cache_;
};

// SQL text, from the fixed lists only.
QByteArray quotedName(const char *name);
QByteArray selectSql(const RecordSource &s);
// The named columns only, without the rowid.
QByteArray selectSql(const RecordSource &s, std::initializer_list<QAnyStringView> columns);
// " WHERE "c" = ?n AND ..." with parameters numbered from `first`; empty for a whole table.
QByteArray whereSql(const RecordSource &s, int first = 1);
bool bindValue(sqlite3_stmt *st, int index, Kind kind, const QVariant &value);
void bindTests(sqlite3_stmt *st, const RecordSource &s, int first = 1);

} // namespace common::db
