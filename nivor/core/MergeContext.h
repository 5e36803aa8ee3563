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
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace nivor::detail {

class Statement;

// The doctor's laboratories, found by a name without its outer blanks: as
// typed first, then, once his laboratories have their key, as the key
// compares names (letter case and trailing blanks ignored), which makes
// "pfizer" and "PFIZER" one laboratory. A file still without the key keeps
// letter-case variants apart, as typed. Made by the laboratories phase;
// every row the merge writes or matches for a laboratory of his then names
// it as he does, so that the main program's exact comparisons find it.
class TargetLabos {
public:
    struct Labo {
        long long rowid;
        std::string name;     // without its outer blanks
        std::string spelling; // as his row holds it
    };

    explicit TargetLabos(bool keyed = false) : keyed_(keyed) {}
    void add(std::string_view spelling, long long rowid);
    const Labo *find(std::string_view name) const;
    // His spelling of the laboratory a column of a secretary's row names; null
    // when he holds none such, or when his file is still without the key.
    const std::string *spellingOf(const Statement &row, int column) const;
    // Binds that column into a write, in his spelling when he has one.
    void bind(Statement &write, int index, const Statement &row, int column) const;

private:
    static std::string foldedKey(std::string_view s);
    bool keyed_;
    std::unordered_map<std::string, Labo> exact_, folded_;
};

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
    TargetLabos labos;                // from the laboratories phase on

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
// counts as the empty text; letter case and blanks count. With `spelling`,
// the column `labo` counts as that text (the doctor's spelling of the
// secretary's laboratory).
std::string keyOf(const Statement &st, int first, int count, int labo = -1, const std::string *spelling = nullptr);

using Keys = std::unordered_set<std::string>;
// The keys of columns [first, first + count) of every row of a table; read
// from the source, in the doctor's spelling of its laboratories.
Keys keysOf(Merge &m, sqlite3 *db, common::db::Table table, int first, int count, const QByteArray &what);
// The position of a table's laboratory among the columns read from `first` on.
int laboColumn(common::db::Table table, int first = 0);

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
