#pragma once
// Shared by the merge phases. Internal to the merge.
#include "nivor/core/Merge.h"
#include "nivor/core/Progress.h"

#include "common/db/Tables.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace nivor::detail {

// Thrown inside the merge's transaction: everything is rolled back.
struct Failure {
    QString message;
    Mendable mendable = Mendable::No;
};

struct Merge {
    Merge(QString sourceFile, QString targetFile, Progress &p, const Gate &g)
        : sourcePath(std::move(sourceFile)), targetPath(std::move(targetFile)), progress(p), gate(g) {}

    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    QString sourcePath, targetPath;
    Progress &progress;
    const Gate &gate;
    std::vector<std::string> doctors; // "Medecin.ini", line by line, as typed (UTF-8)
    std::vector<common::db::Table> sourceLacks; // tables the source was made before
    int counter = 0;                  // the count the window shows
    int skipped = 0;
    QStringList notTaken;             // the first rows skipped, named

    // Asks the gate before an operation; an injected disk failure aborts.
    Fault ask(const QByteArray &operation) const;
    void show(int delta) { counter += delta; progress.count(counter); }
    bool sourceHas(common::db::Table t) const;
    // A row of the source that could not be taken, named when among the first.
    void skip(const std::function<QString()> &row);
};

// One prepared statement of the merge. A failure of the database aborts the
// merge; a write refused for the row's own data is left to the caller.
class Statement {
public:
    Statement(Merge &m, sqlite3 *db, const QByteArray &sql, QByteArray what);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return st_; }
    // Reads the next row; false at the end (the statement is then reset).
    bool next();
    void reset();
    enum class Written {
        Yes,
        Held,    // the table's key holds the row already: the target has it in other letter case
        Refused, // for the row's own data
    };
    // Runs a write with the values bound.
    Written write();

    std::string_view text(int column) const;
    bool isNull(int column) const;
    long long integer(int column) const;
    sqlite3_value *value(int column) const;

    void bind(int index, std::string_view text);
    void bind(int index, sqlite3_value *value);
    void bindInt(int index, long long n);
    void bindNull(int index);

private:
    [[noreturn]] void fail(int rc) const;
    Merge &m_;
    sqlite3 *db_;
    sqlite3_stmt *st_ = nullptr;
    QByteArray what_; // for the gate

};

// "c1", "c2", ... of the table's columns [from, to], quoted.
QByteArray columns(common::db::Table table, int from, int to);
// "?1, ?2, ..., ?n"
QByteArray parameters(int n);
QByteArray quoted(common::db::Table table);

// The exact key of some columns of the current row: each column's bytes
// after their length, so that no two different rows share a key. Null
// counts as the empty text; letter case and blanks count.
std::string keyOf(const Statement &st, int first, int count);

using Keys = std::unordered_set<std::string>;
// The keys of columns [first, first + count) of every row of a table.
Keys keysOf(Merge &m, sqlite3 *db, common::db::Table table, int first, int count, const QByteArray &what);

// A row of the table in French ("le rendez-vous de DUPONT avec ALPHA le
// 10/03/2025"), from a statement whose column c is the table's column first + c.
QString describe(common::db::Table table, const Statement &st, int first = 0);

// The phases, in the order the run calls them.
void mergeLaboratories(Merge &m);
void mergeAppointments(Merge &m, Keys &sourceAppointments);
void deleteCancelled(Merge &m, const Keys &sourceAppointments);
void copyCancellations(Merge &m);
void mergeProducts(Merge &m);
void mergeStudies(Merge &m);

} // namespace nivor::detail
