#pragma once
// One connection to a database file of the system ("Labo.mdb" or a copy).
// Opening never creates a file and refuses anything that is not one of our
// databases; the collation, the rollback journal and a busy timeout are set
// on every connection. A Database is a cheap handle: copies share the
// connection, and close() closes it for all of them.
#include "common/db/Failure.h"
#include "common/db/OpenReport.h"
#include "common/db/RecordSource.h"
#include "common/db/Rows.h"

#include <QString>
#include <QUtf8StringView>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>

struct sqlite3;
struct sqlite3_stmt;

namespace common::db {

class Connection;

// One row of a scan: the columns asked for, by their place in the request.
class ScannedRow {
public:
    explicit ScannedRow(sqlite3_stmt *st) : st_(st) {}
    bool isNull(int i) const;
    QUtf8StringView text(int i) const; // Null reads as the empty text
    QString string(int i) const { return text(i).toString(); }

private:
    sqlite3_stmt *st_;
};

// What has changed the file: this connection's own row changes, and the
// writes of every other connection (SQLite's data version). Equal stamps:
// nothing changed the file in between.
struct ChangeStamp {
    qint64 own = -1;
    qint64 others = -1;
    friend bool operator==(const ChangeStamp &, const ChangeStamp &) = default;
};

enum class OpenError {
    None,
    Missing,      // no such file (nothing is created)
    NotADatabase, // not an SQLite file
    WrongSchema,  // an SQLite file without our six tables and their columns in order
    Damaged,      // a damaged file
    Locked,       // held by another program or workstation beyond the busy timeout
    ReadOnly,     // the file cannot be written
    Failed,       // anything else
};

// Every connection runs none of the file's own code (triggers, views,
// functions named in its schema) and refuses to alter its schema by hand.
struct OpenOptions {
    bool readOnly = false;
    // A file from elsewhere (the secretary's copy, a file picked by the
    // user), only looked at: it is never given its keys. Use verify() to
    // check it holds nothing but our schema.
    bool outside = false;
    // Tables a file from elsewhere may lack, made before them; what it
    // lacks is in report().missingTables. Only with `outside`.
    std::span<const Table> mayLack = {};
};

// The result of verify().
struct Verdict {
    bool ok = false;
    QString problem; // French, when !ok
    OpenError error = OpenError::None; // what kind of file it is, when !ok
    explicit operator bool() const { return ok; }
};

enum class Check {
    Quick, // exact schema and PRAGMA quick_check (fast: the structure of the file)
    Full,  // exact schema and PRAGMA integrity_check (also every index against its rows)
};

struct OpenResult;

class Database {
public:
    Database() = default;
    static OpenResult open(const QString &path, const OpenOptions &options = {});

    bool isOpen() const;
    QString path() const;
    // Closes the connection for every handle: the data controls using it
    // write their pending bound fields and close first.
    void close();
    // The last failure on this connection, in French, and its kind.
    QString lastError() const;
    FailureKind lastFailure() const;
    // What the open that made this connection found: empty for a file that
    // holds our schema exactly, with its keys.
    const OpenReport &report() const;

    // Reads the rows whole; nullopt on failure.
    std::optional<Rows> select(const RecordSource &source) const;
    std::optional<qint64> count(const RecordSource &source) const;
    // Reads the named columns of the source's rows in its order, handing
    // each row to `row` as SQLite gives it, without keeping the rows: for
    // long read-only lists, whose columns an index may hold whole. False
    // on failure (lastError()).
    bool scan(const RecordSource &source, std::initializer_list<QAnyStringView> columns,
              const std::function<void(const ScannedRow &)> &row) const;
    ChangeStamp changeStamp() const;
    // Adds a row; the new rowid (for Etude, its Index).
    std::optional<qint64> insert(Table table, const Fields &values);
    // Changes the given columns of every row of the source; the number of rows changed.
    std::optional<qint64> update(const RecordSource &rows, const Fields &values);
    std::optional<qint64> remove(const RecordSource &rows);

    // Runs `work` in one transaction: kept when it returns true and every
    // step could be committed, otherwise rolled back entirely (an exception
    // rolls back and propagates). Nested calls nest as savepoints. Data
    // controls that wrote inside a rolled-back transaction re-read their rows.
    bool transaction(const std::function<bool()> &work);
    bool inTransaction() const;

    // Whether the file holds exactly our schema (no other table, index,
    // trigger or view; a key may still be its plain index in a file made
    // before the keys; a table the open let it lack may be missing) and
    // passes SQLite's check.
    Verdict verify(Check check = Check::Quick) const;

    // EXPLAIN QUERY PLAN of the source's query, one line per step.
    QString queryPlan(const RecordSource &source) const;
    // The same for a scan of those columns.
    QString queryPlan(const RecordSource &source, std::initializer_list<QAnyStringView> columns) const;

    sqlite3 *handle() const;
    const std::shared_ptr<Connection> &connection() const { return conn_; }
    explicit Database(std::shared_ptr<Connection> c) : conn_(std::move(c)) {}

private:
    std::shared_ptr<Connection> conn_;
};

// Opening for writing (neither read-only nor outside) gives a file made
// before the keys the keys its rows allow, in one transaction; the others
// stay plain indexes and db.report() names them. A file busy elsewhere gets
// them at a later open.
struct OpenResult {
    Database db;
    OpenError error = OpenError::None;
    QString message; // French, naming the file, when it failed
    explicit operator bool() const { return error == OpenError::None; }
};

// Opens the file as an outside file, verifies it and closes it.
Verdict verifyDatabaseFile(const QString &path, Check check = Check::Quick, std::span<const Table> mayLack = {});

} // namespace common::db
