/*
 * Opens an SQLite file as a Database and checks it, then runs reads, writes and nested
 * transactions over the shared Connection. Opening checks in order: the file exists, it opens
 * without being created, a first read succeeds, the journal is set to DELETE, the tables match the
 * schema, keyless keys are made unique, and foreign objects are listed. A file's objects are
 * compared as "type|name|tbl_name|sql" strings with lists built once from an in-memory copy of the
 * schema. Nested transactions use savepoints below the outer BEGIN IMMEDIATE. Each failure is
 * recorded on the Connection for lastError().
 */
#include "common/db/Database.h"

#include "common/db/Collation.h"
#include "common/db/Connection.h"
#include "common/db/DatabaseFiles.h"
#include "common/db/FileOps.h"
#include "common/db/Schema.h"
#include "common/db/SqlText.h"
#include "common/db/SqliteErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace common::db {

// ---- Opening ----------------------------------------------------------------

namespace {

// With SQLITE_OPEN_EXRESCODE, codes arrive in extended form, and the mask keeps the primary code.
// For example, SQLITE_BUSY_RECOVERY (SQLITE_BUSY | 1<<8) masks to SQLITE_BUSY and becomes Locked.
// Any code not listed becomes Failed.
OpenError errorKind(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_NOTADB:
        return OpenError::NotADatabase;
    case SQLITE_CORRUPT:
        return OpenError::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return OpenError::Locked;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return OpenError::ReadOnly;
    default:
        return OpenError::Failed;
    }
}

// Builds the French text for an open error. None gives an empty message. Only WrongSchema and
// Failed use `detail`. The path is shown with the platform's separators.
QString openMessage(OpenError e, const QString &path, const QString &detail) {
    const QString p = QDir::toNativeSeparators(path);
    switch (e) {
    case OpenError::None:
        return {};
    case OpenError::Missing:
        return QStringLiteral("Le fichier '%1' est introuvable.").arg(p);
    case OpenError::NotADatabase:
        return QStringLiteral("Le fichier '%1' n'est pas une base de données.").arg(p);
    case OpenError::WrongSchema:
        return QStringLiteral("Le fichier '%1' n'est pas une base de données de Quorvel (%2).").arg(p, detail);
    case OpenError::Damaged:
        return QStringLiteral("La base de données '%1' est endommagée.").arg(p);
    case OpenError::Locked:
        return QStringLiteral("La base de données '%1' est utilisée par un autre poste.").arg(p);
    case OpenError::ReadOnly:
        return QStringLiteral("La base de données '%1' ne peut pas être modifiée.").arg(p);
    case OpenError::Failed:
        return QStringLiteral("La base de données '%1' ne peut pas être ouverte : %2").arg(p, detail);
    }
    // Reached only by a value outside the enumerators.
    return {};
}

// Runs one statement to its end, keeping the first column of every row.
int readColumn(sqlite3 *db, const QByteArray &sql, QStringList *out) {
    // With a null `out`, the statement still steps through every row. The open sequence uses this
    // for its first read, which only needs to succeed. A NULL first column is kept as an empty
    // string.
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (out)
            *out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    // Ending on SQLITE_DONE counts as success. Any other code, such as SQLITE_BUSY, is returned so
    // the caller can pass it to errorKind.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first difference between the file's tables and ours, or empty. A
// table of `mayLack` the file does not hold is added to `missing`.
QString schemaDifference(sqlite3 *db, int *rc, std::span<const Table> mayLack, std::vector<Table> *missing) {
    // Checks each table of allTables in turn and stops at the first one that differs. A table the
    // file lacks gives no table_info rows, so it arrives here with an empty `names`.
    for (Table t : allTables) {
        const TableDef &d = tableDef(t);
        QStringList names;
        // PRAGMA table_info: the name is the second column.
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = "PRAGMA table_info(" + quotedName(d.name) + ")";
        *rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        if (*rc != SQLITE_OK)
            return QStringLiteral("?");
        while ((*rc = sqlite3_step(st)) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        if (*rc != SQLITE_DONE)
            return QStringLiteral("?");
        *rc = SQLITE_OK;
        // Tables are allowed to be missing only for outside opens, when they are listed in
        // `mayLack`. They are recorded and skipped, not reported.
        if (names.isEmpty() && std::ranges::find(mayLack, t) != mayLack.end()) {
            missing->push_back(t);
            continue;
        }
        if (names.isEmpty())
            return QStringLiteral("table %1 absente").arg(d.tableName());
        QStringList expected;
        for (int i = 0; i < d.columnCount(); ++i)
            expected << d.columnName(i);
        // The comparison follows order, so the same columns in another order also count as a
        // difference.
        if (names != expected)
            return QStringLiteral("colonnes de la table %1").arg(d.tableName());
    }
    return {};
}

// Each object becomes a line such as "index|name|table|CREATE INDEX ...", with a NULL sql part
// left empty. ORDER BY type, name makes two files with the same objects give the same list. On
// failure, *rc holds the code and the rows read so far are returned.
QStringList schemaObjects(sqlite3 *db, int *rc) {
    QStringList out;
    sqlite3_stmt *st = nullptr;
    *rc = sqlite3_prepare_v2(
        db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name", -1, &st, nullptr);
    if (*rc != SQLITE_OK)
        return out;
    while ((*rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList parts;
        for (int i = 0; i < 4; ++i)
            parts << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
        out << parts.join(QLatin1Char('|'));
    }
    sqlite3_finalize(st);
    if (*rc == SQLITE_DONE)
        *rc = SQLITE_OK;
    return out;
}

// Creates our tables and the given indexes in a fresh in-memory database. This yields their schema
// lines in exactly the form schemaObjects() reads from a file. The collation is registered first
// so that statements naming it can be prepared. Failures of the index statements are ignored.
QStringList objectsOf(const QStringList &indexes) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    registerCollation(db);
    createTables(db);
    for (const QString &s : indexes)
        sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, nullptr);
    int rc;
    QStringList o = schemaObjects(db, &rc);
    sqlite3_close(db);
    return o;
}

// Our schema's objects, and the same with each key in its keyless form (a
// file made before the keys, or whose rows repeat a key): both in the order
// schemaObjects() gives, which the names alone decide.
const QStringList &referenceObjects() {
    // Each function-local static is built once, on its first call, and then reused.
    static const QStringList objects = objectsOf(indexStatements());
    return objects;
}
const QStringList &keylessObjects() {
    static const QStringList objects = objectsOf(keylessIndexStatements());
    return objects;
}
// And each index that changed in its former form.
const QStringList &formerObjects() {
    static const QStringList objects = objectsOf(formerIndexStatements());
    return objects;
}

// Whether the file's objects are ours, each key in either form. A table the
// file lacks takes its indexes along, and SQLite's table of counters when
// it had the counter: dropping the table leaves that one behind, a file
// made before the table never had it.
bool isOurSchema(QStringList objects, const std::vector<Table> &missing) {
    // `objects` is a copy, so removing the lacked entries leaves the caller's list untouched. A
    // missing table with a Counter column also excuses sqlite_sequence.
    const QString counters = QStringLiteral("sqlite_sequence");
    bool counterLacking = false;
    for (Table t : missing)
        for (const ColumnDef &c : tableDef(t).columns)
            counterLacking = counterLacking || c.kind == Kind::Counter;
    // An object is matched to a table by its third part, tbl_name, so a missing table takes its
    // indexes along with it.
    const auto lacked = [&](const QString &object) {
        const QString table = object.section(QLatin1Char('|'), 2, 2);
        return (counterLacking && table == counters) ||
               std::ranges::any_of(missing, [&](Table t) { return tableName(t) == table; });
    };
    if (!missing.empty())
        objects.removeIf(lacked);
    // The three reference lists are built in the same order, so index i names the same object in
    // each. The file's object at `at` must equal one of its three forms.
    const QStringList &keyed = referenceObjects(), &keyless = keylessObjects(), &former = formerObjects();
    qsizetype at = 0;
    // Example: the reference holds five objects and a missing table accounts for two of them. A
    // file holding the other three, in order, passes. A fourth, extra object leaves `at` short of
    // objects.size(), so the file fails.
    for (qsizetype i = 0; i < keyed.size(); ++i) {
        if (!missing.empty() && lacked(keyed[i]))
            continue;
        if (at == objects.size() ||
            (objects[at] != keyed[i] && objects[at] != keyless[i] && objects[at] != former[i]))
            return false;
        ++at;
    }
    return at == objects.size();
}

// The file's objects that are not ours, in French: a trigger, view, table
// or index of another name, or one of ours written otherwise.
QStringList foreignObjects(sqlite3 *db) {
    // `rc` is not checked: if reading fails, only the objects read so far are judged.
    int rc;
    const QStringList objects = schemaObjects(db, &rc);
    // These are the names of our own objects. A foreign object with one of these names is ours,
    // written differently, and is labelled as modified.
    QStringList ours;
    for (const QString &o : referenceObjects())
        ours << o.section(QLatin1Char('|'), 1, 1);
    QStringList out;
    for (const QString &o : objects) {
        // Any of the three accepted forms of one of our objects is not foreign.
        if (referenceObjects().contains(o) || keylessObjects().contains(o) || formerObjects().contains(o))
            continue;
        const QString type = o.section(QLatin1Char('|'), 0, 0), name = o.section(QLatin1Char('|'), 1, 1);
        const bool changed = ours.contains(name);
        QString what;
        // Types other than trigger, view and table fall to the index wording.
        if (type == QLatin1String("trigger"))
            what = QStringLiteral("déclencheur « %1 »");
        else if (type == QLatin1String("view"))
            what = QStringLiteral("vue « %1 »");
        else if (type == QLatin1String("table"))
            what = changed ? QStringLiteral("table « %1 » modifiée") : QStringLiteral("table « %1 »");
        else
            what = changed ? QStringLiteral("index « %1 » modifié") : QStringLiteral("index « %1 »");
        out << what.arg(name);
    }
    return out;
}

// The error stays on the handle, so sqlite3_errcode and sqliteErrorText can still read it
// afterwards.
bool execute(sqlite3 *db, const QByteArray &sql) {
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The rows beyond the first of each value of a key, as the unique index
// would compare them (Null never repeats a key); -1 on failure.
qint64 extraRows(sqlite3 *db, const IndexDef &key) {
    // Builds: SELECT coalesce(sum(n - 1), 0) FROM (SELECT count(*) AS n FROM t WHERE a IS NOT NULL
    // AND b IS NOT NULL GROUP BY a, b HAVING count(*) > 1). Rows with a NULL in a key column are
    // left out because NULL never repeats a key.
    QByteArray cols, notNull;
    for (const char *c : key.columns) {
        cols += (cols.isEmpty() ? "" : ", ") + quotedName(c);
        notNull += (notNull.isEmpty() ? " WHERE " : " AND ") + quotedName(c) + " IS NOT NULL";
    }
    // Example: one value appears 3 times and another appears twice, giving (3-1)+(2-1) = 3 extra
    // rows. coalesce turns "no repeated groups" into 0 instead of NULL.
    const QByteArray sql = "SELECT coalesce(sum(n - 1), 0) FROM (SELECT count(*) AS n FROM " +
                           quotedName(tableDef(key.table).name) + notNull + " GROUP BY " + cols +
                           " HAVING count(*) > 1)";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return -1;
    // A step that gives no row reports -1. The caller treats that as a failure, not as a count.
    const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
}

// Makes the keys that are still plain indexes unique, except those the rows
// repeat, and gives the indexes that changed their present columns, all in
// one transaction. A file busy elsewhere is left for a later open.
void giveKeys(sqlite3 *db, OpenReport *report) {
    // `sqls` holds the CREATE statements of the file's indexes. A key is pending when its
    // statement equals the keyless form. An index goes to `formers` when its statement equals its
    // former form.
    QStringList sqls;
    if (readColumn(db, "SELECT sql FROM sqlite_schema WHERE type = 'index'", &sqls) != SQLITE_OK)
        return;
    std::vector<const IndexDef *> pending, formers;
    for (const IndexDef &i : indexDefs()) {
        if (i.key && sqls.contains(indexStatement(i, true)))
            pending.push_back(&i);
        if (i.former.size() && sqls.contains(indexStatement(i, false, true)))
            formers.push_back(&i);
    }
    QStringList version;
    // When there is nothing to rebuild, the work still continues if the version is still the
    // keyless one. That happens when an earlier open gave every key but did not record the new
    // version.
    if (pending.empty() && formers.empty() &&
        (readColumn(db, "PRAGMA user_version", &version) != SQLITE_OK ||
         version.value(0) != QString::number(KeylessSchemaVersion)))
        return;
    // IMMEDIATE takes the write lock before anything is read. A file busy or locked elsewhere is
    // skipped silently and retried at a later open. Other refusals are reported.
    if (!execute(db, "BEGIN IMMEDIATE")) {
        const int busy = sqlite3_errcode(db) & 0xFF;
        if (busy != SQLITE_BUSY && busy != SQLITE_LOCKED)
            report->keysError = sqliteErrorText(db);
        return;
    }
    bool ok = true;
    // Keys whose rows repeat stay keyless and are counted in the report. Creating them as unique
    // would fail, so they are checked before the index is dropped.
    for (const IndexDef *key : pending) {
        const qint64 extra = extraRows(db, *key);
        if (extra > 0) {
            report->repeatedKeys.push_back({key->table, extra});
            continue;
        }
        // An extraRows failure (-1) sets `ok` to false without dropping anything. A drop followed
        // by a failed create is undone by the rollback below.
        ok = extra == 0 && execute(db, "DROP INDEX " + quotedName(key->name)) &&
             execute(db, indexStatement(*key).toUtf8());
        if (!ok)
            break;
    }
    // Former indexes are rebuilt only if every key before them succeeded.
    for (const IndexDef *index : formers) {
        ok = ok && execute(db, "DROP INDEX " + quotedName(index->name)) && execute(db, indexStatement(*index).toUtf8());
        if (!ok)
            break;
    }
    if (ok && report->repeatedKeys.empty())
        ok = execute(db, "PRAGMA user_version = " + QByteArray::number(SchemaVersion));
    if (ok && execute(db, "COMMIT"))
        return;
    // The error is read before ROLLBACK, which would replace it. The autocommit test skips
    // ROLLBACK when SQLite has already ended the transaction itself.
    const int rc = sqlite3_errcode(db) & 0xFF;
    const QString error = sqliteErrorText(db);
    if (!sqlite3_get_autocommit(db))
        execute(db, "ROLLBACK");
    report->repeatedKeys.clear(); // nothing was given: the next open tries again
    if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
        report->keysError = error;
}

// Gathers the report's parts: repeated keys, a key error and foreign objects. Parts are separated
// by a blank line, and repair advice is appended only when there is at least one part. A clean
// report gives an empty message.
QString reportMessage(const QString &path, const OpenReport &r) {
    QStringList parts;
    const QString file = QDir::toNativeSeparators(path);
    if (!r.repeatedKeys.empty()) {
        QString text = QStringLiteral("La base de données '%1' contient des lignes en double :").arg(file);
        for (const RepeatedKey &k : r.repeatedKeys) {
            const char *what = "";
            // Only these four tables get a description of the repeated key. Any other table gets
            // an empty one.
            switch (k.table) {
            case Table::Labo: what = "même laboratoire"; break;
            case Table::Passage: what = "même laboratoire et même médecin"; break;
            case Table::Visite: what = "même médecin, même laboratoire et même jour"; break;
            case Table::Produit: what = "même produit d'un même laboratoire"; break;
            default: break;
            }
            // Example: Labo with 2 extra rows gives "- table <name> (même laboratoire) : 2 lignes
            // en trop". With 1 extra row, the singular wording is used.
            text += QStringLiteral("\n- table %1 (%2) : %3 %4")
                        .arg(tableName(k.table), QString::fromUtf8(what))
                        .arg(k.extraRows)
                        .arg(k.extraRows > 1 ? QStringLiteral("lignes en trop") : QStringLiteral("ligne en trop"));
        }
        text += QStringLiteral("\nAucune ligne n'a été supprimée ; tant qu'elles restent en double, ces tables "
                               "acceptent de nouveaux doublons.");
        parts << text;
    }
    if (!r.keysError.isEmpty())
        parts << QStringLiteral("La base de données '%1' n'a pas pu être mise à jour : %2").arg(file, r.keysError);
    if (!r.foreignObjects.isEmpty())
        parts << QStringLiteral("La base de données '%1' contient des éléments étrangers à Quorvel, qui ne sont jamais "
                                "exécutés : %2.")
                     .arg(file, r.foreignObjects.join(QStringLiteral(", ")));
    if (parts.isEmpty())
        return {};
    parts << repairAdvice();
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace

OpenResult Database::open(const QString &path, const OpenOptions &options) {
    OpenResult r;
    auto fail = [&](OpenError e, const QString &detail = {}) {
        r.error = e;
        r.message = openMessage(e, path, detail);
        r.db = Database();
        return r;
    };
    const QFileInfo fi(path);
    if (!fi.exists())
        return fail(OpenError::Missing);
    if (!fi.isFile()) { // a folder, or a pipe that would block the first read
        // For this case the generic NotADatabase text is replaced by notADatabaseFile's message.
        fail(OpenError::NotADatabase);
        r.message = notADatabaseFile(path);
        return r;
    }

    auto c = std::make_shared<Connection>();
    c->path = path;
    // Never SQLITE_OPEN_CREATE: a missing file stays missing.
    const int flags = (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    // QFile::encodeName gives the path in the local file-system encoding that sqlite3_open_v2
    // expects.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &c->db, flags, nullptr);
    if (rc != SQLITE_OK)
        return fail(errorKind(rc), c->db ? sqliteErrorText(c->db) : sqliteErrorText(rc));
    sqlite3 *db = c->db;
    // A file that cannot be written can still open in read-only mode even when READWRITE was asked
    // for. That case is refused here instead of silently giving a read-only base.
    if (!options.readOnly && sqlite3_db_readonly(db, "main") == 1)
        return fail(OpenError::ReadOnly);
    // DEFENSIVE turns off SQL features that could write the file's structure directly.
    if (!fileops::setUpConnection(db) || sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) != SQLITE_OK)
        return fail(OpenError::Failed, sqliteErrorText(db));
    sqlite3_exec(db, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);

    // The first read plays back a journal left by a crash and shows a
    // foreign or damaged file.
    rc = readColumn(db, "SELECT count(*) FROM sqlite_schema", nullptr);
    if (rc != SQLITE_OK)
        return fail(errorKind(rc), sqliteErrorText(db));

    // The journal mode is changed to DELETE only when the file is writable. A read-only open keeps
    // whatever mode the file has.
    QStringList mode;
    rc = readColumn(db, "PRAGMA journal_mode", &mode);
    if (rc == SQLITE_OK && mode.value(0) != QLatin1String("delete") && !options.readOnly) {
        mode.clear();
        rc = readColumn(db, "PRAGMA journal_mode = DELETE", &mode);
        if (rc == SQLITE_OK && mode.value(0) != QLatin1String("delete"))
            return fail(OpenError::Locked);
    }
    if (rc != SQLITE_OK)
        return fail(errorKind(rc), sqliteErrorText(db));

    // Missing tables are tolerated only for outside opens. Inside the application, every table
    // must be present.
    const QString difference =
        schemaDifference(db, &rc, options.outside ? options.mayLack : std::span<const Table>(),
                         &c->report.missingTables);
    if (rc != SQLITE_OK)
        return fail(errorKind(rc), sqliteErrorText(db));
    if (!difference.isEmpty())
        return fail(OpenError::WrongSchema, difference);
    // Keys are rebuilt only on writable opens from inside the application. Outside checks never
    // change the file.
    if (!options.readOnly && !options.outside)
        giveKeys(db, &c->report);
    c->report.foreignObjects = foreignObjects(db);
    c->report.message = reportMessage(path, c->report);
    r.db = Database(std::move(c));
    return r;
}

// ---- Queries ----------------------------------------------------------------

bool Database::isOpen() const { return conn_ && conn_->isOpen(); }
QString Database::path() const { return conn_ ? conn_->path : QString(); }
QString Database::lastError() const { return conn_ ? conn_->error : QString(); }
FailureKind Database::lastFailure() const { return conn_ ? conn_->failure : FailureKind::Other; }

// Without a connection, a shared empty report is returned, so callers never receive a dangling
// reference.
const OpenReport &Database::report() const {
    static const OpenReport none;
    return conn_ ? conn_->report : none;
}
sqlite3 *Database::handle() const { return conn_ ? conn_->db : nullptr; }
bool Database::inTransaction() const { return conn_ && conn_->txDepth > 0; }

void Database::close() {
    if (conn_)
        conn_->close();
}

// Every matching row is read into memory before returning. A missing connection, an invalid source
// or a failed prepare gives nullopt. A failed step is also recorded on the connection as its last
// failure.
std::optional<Rows> Database::select(const RecordSource &source) const {
    if (!conn_)
        return std::nullopt;
    sqlite3_stmt *st = source.isValid() ? conn_->prepare(selectSql(source)) : nullptr;
    if (!st)
        return std::nullopt;
    bindTests(st, source);
    Rows rows(source.table());
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        rows.appendFromStatement(st);
    conn_->release(st);
    if (rc != SQLITE_DONE) {
        conn_->failed(rc);
        return std::nullopt;
    }
    return rows;
}

// Uses the same WHERE clause as select(), so the count matches the rows select() would read. On
// failure the result is nullopt, never -1.
std::optional<qint64> Database::count(const RecordSource &source) const {
    if (!conn_ || !source.isValid())
        return std::nullopt;
    sqlite3_stmt *st =
        conn_->prepare("SELECT count(*) FROM " + quotedName(source.def().name) + whereSql(source));
    if (!st)
        return std::nullopt;
    bindTests(st, source);
    const int rc = sqlite3_step(st);
    const qint64 n = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    conn_->release(st);
    if (rc != SQLITE_ROW) {
        conn_->failed(rc);
        return std::nullopt;
    }
    return n;
}

// The callback receives one ScannedRow that wraps the statement. Its values change at each step,
// so a row must be used inside the callback and not kept. On a code other than DONE, the result is
// what the connection's failed() returns.
bool Database::scan(const RecordSource &source, std::initializer_list<QAnyStringView> columns,
                    const std::function<void(const ScannedRow &)> &row) const {
    if (!conn_)
        return false;
    sqlite3_stmt *st = source.isValid() ? conn_->prepare(selectSql(source, columns)) : nullptr;
    if (!st)
        return false;
    bindTests(st, source);
    const ScannedRow r(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        row(r);
    conn_->release(st);
    return rc == SQLITE_DONE || conn_->failed(rc);
}

bool ScannedRow::isNull(int i) const { return sqlite3_column_type(st_, i) == SQLITE_NULL; }

// The view points into SQLite's own buffer and stays valid until the next step.
// sqlite3_column_bytes is called after column_text so that it gives the UTF-8 length. NULL gives
// an empty view.
QUtf8StringView ScannedRow::text(int i) const {
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st_, i));
    return t ? QUtf8StringView(t, sqlite3_column_bytes(st_, i)) : QUtf8StringView();
}

// `own` counts this connection's changes. `others` is data_version, which moves when another
// connection commits. Comparing two stamps therefore shows whether anything changed in between. A
// closed base gives a default stamp.
ChangeStamp Database::changeStamp() const {
    if (!isOpen())
        return {};
    ChangeStamp s;
    s.own = sqlite3_total_changes64(conn_->db);
    if (sqlite3_stmt *st = conn_->prepare("PRAGMA data_version")) {
        if (sqlite3_step(st) == SQLITE_ROW)
            s.others = sqlite3_column_int64(st, 0);
        conn_->release(st);
    }
    return s;
}

namespace {

// Resolves the column names of `values`; false for a counter, which only the
// database writes.
bool resolve(Connection &c, const TableDef &d, const Fields &values, std::vector<int> *positions) {
    // The error is written straight to the connection, so lastError() reports a write aimed at a
    // Counter column.
    for (const auto &[name, value] : values) {
        const int p = d.position(name);
        if (d.kind(p) == Kind::Counter) {
            c.failure = FailureKind::Other;
            c.error = QStringLiteral("La colonne %1 est numérotée par la base de données.").arg(name);
            return false;
        }
        positions->push_back(p);
    }
    return true;
}

// The statement is released before rc is checked. Success returns either the new rowid or the
// number of rows changed, as `wantRowid` chooses.
std::optional<qint64> runWrite(Connection &c, const QByteArray &sql,
                               const std::function<void(sqlite3_stmt *)> &bind, bool wantRowid) {
    sqlite3_stmt *st = c.prepare(sql);
    if (!st)
        return std::nullopt;
    bind(st);
    const int rc = sqlite3_step(st);
    c.release(st);
    if (rc != SQLITE_DONE) {
        c.failed(rc);
        return std::nullopt;
    }
    return wantRowid ? sqlite3_last_insert_rowid(c.db) : sqlite3_changes64(c.db);
}

} // namespace

std::optional<qint64> Database::insert(Table table, const Fields &values) {
    if (!conn_)
        return std::nullopt;
    const TableDef &d = tableDef(table);
    std::vector<int> positions;
    if (!resolve(*conn_, d, values, &positions))
        return std::nullopt;
    QByteArray sql = "INSERT INTO " + quotedName(d.name);
    // With no values, the row takes every column's default, counters included.
    if (positions.empty()) {
        sql += " DEFAULT VALUES";
    } else {
        QByteArray cols, params;
        // Example: columns a and b give "INSERT INTO t (a, b) VALUES (?1, ?2)".
        for (size_t i = 0; i < positions.size(); ++i) {
            cols += (i ? ", " : "") + quotedName(d.columns[size_t(positions[i])].name);
            params += (i ? ", ?" : "?") + QByteArray::number(qsizetype(i) + 1);
        }
        sql += " (" + cols + ") VALUES (" + params + ")";
    }
    return runWrite(*conn_, sql, [&](sqlite3_stmt *st) {
        for (size_t i = 0; i < positions.size(); ++i)
            bindValue(st, int(i) + 1, d.kind(positions[i]), values[i].second);
    }, true);
}

std::optional<qint64> Database::update(const RecordSource &rows, const Fields &values) {
    if (!conn_ || !rows.isValid())
        return std::nullopt;
    const TableDef &d = rows.def();
    std::vector<int> positions;
    if (!resolve(*conn_, d, values, &positions))
        return std::nullopt;
    // An empty list of values changes nothing and returns 0 without running any statement.
    if (positions.empty())
        return 0;
    QByteArray sql = "UPDATE " + quotedName(d.name) + " SET ";
    for (size_t i = 0; i < positions.size(); ++i)
        sql += (i ? ", " : "") + quotedName(d.columns[size_t(positions[i])].name) + " = ?" +
               QByteArray::number(qsizetype(i) + 1);
    // SET parameters are numbered ?1 to ?n, and the WHERE tests start at n+1. For example, two
    // values give first = 3, so the first test binds ?3.
    const int first = int(positions.size()) + 1;
    sql += whereSql(rows, first);
    return runWrite(*conn_, sql, [&](sqlite3_stmt *st) {
        for (size_t i = 0; i < positions.size(); ++i)
            bindValue(st, int(i) + 1, d.kind(positions[i]), values[i].second);
        bindTests(st, rows, first);
    }, false);
}

std::optional<qint64> Database::remove(const RecordSource &rows) {
    if (!conn_ || !rows.isValid())
        return std::nullopt;
    return runWrite(*conn_, "DELETE FROM " + quotedName(rows.def().name) + whereSql(rows),
                    [&](sqlite3_stmt *st) { bindTests(st, rows); }, false);
}

// Without a connection, the result is false. With a closed connection, it is what notOpen()
// returns. The outer call uses BEGIN IMMEDIATE. A nested call takes a savepoint named by its
// depth, so depth 1 gives "tx1".
bool Database::transaction(const std::function<bool()> &work) {
    if (!conn_ || !conn_->isOpen())
        return conn_ && conn_->notOpen();
    Connection &c = *conn_;
    const bool outer = c.txDepth == 0;
    const QByteArray savepoint = "tx" + QByteArray::number(c.txDepth);
    if (!c.exec(outer ? QByteArray("BEGIN IMMEDIATE") : "SAVEPOINT " + savepoint))
        return false;
    ++c.txDepth;
    // A savepoint is undone with ROLLBACK TO, then RELEASE removes it from the stack. The outer
    // level is rolled back only while SQLite still holds the transaction.
    auto rollback = [&] {
        --c.txDepth;
        if (!c.db)
            return;
        if (outer) {
            if (!sqlite3_get_autocommit(c.db)) // SQLite may have rolled back already
                sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            c.exec("ROLLBACK TO " + savepoint);
            c.exec("RELEASE " + savepoint);
        }
        c.rolledBack();
    };
    bool ok;
    try {
        ok = work();
    } catch (...) {
        // An exception from `work` undoes this level and is then rethrown.
        rollback();
        throw;
    }
    // If the work closed the connection, SQLite has already rolled back, so there is nothing left
    // to end.
    if (!c.db) // closed inside the work: SQLite rolled back
        return false;
    // Either `work` returning false or a failed COMMIT/RELEASE undoes the level. Only the outer
    // commit notifies committed().
    if (ok && c.exec(outer ? QByteArray("COMMIT") : "RELEASE " + savepoint)) {
        --c.txDepth;
        if (outer)
            c.committed();
        return true;
    }
    rollback();
    return false;
}

// ---- Checks -----------------------------------------------------------------

Verdict Database::verify(Check check) const {
    // The checks run in order: the application id and the user version (ids[0] and ids[1], where
    // either schema version is accepted), the schema objects, then the integrity or quick check.
    if (!isOpen())
        return {false, openMessage(OpenError::Failed, path(), QStringLiteral("base fermée")), OpenError::Failed};
    sqlite3 *db = conn_->db;
    const auto failed = [&](int rc) {
        const OpenError e = errorKind(rc);
        return Verdict{false, openMessage(e, conn_->path, sqliteErrorText(db)), e};
    };
    const Verdict foreign{false,
                          QStringLiteral("Le fichier '%1' ne contient pas exactement les tables de Quorvel.")
                              .arg(QDir::toNativeSeparators(conn_->path)),
                          OpenError::WrongSchema};
    QStringList ids;
    int rc = readColumn(db, "PRAGMA application_id", &ids);
    if (rc == SQLITE_OK)
        rc = readColumn(db, "PRAGMA user_version", &ids);
    if (rc != SQLITE_OK)
        return failed(rc);
    if (ids.value(0) != QString::number(ApplicationId) ||
        (ids.value(1) != QString::number(SchemaVersion) && ids.value(1) != QString::number(KeylessSchemaVersion)))
        return foreign;
    // Tables recorded as missing at open are also excused here, together with their indexes.
    const QStringList objects = schemaObjects(db, &rc);
    if (rc != SQLITE_OK)
        return failed(rc);
    if (!isOurSchema(objects, conn_->report.missingTables))
        return foreign;
    QStringList result;
    rc = readColumn(db, check == Check::Full ? "PRAGMA integrity_check" : "PRAGMA quick_check", &result);
    // A failure other than corruption, such as busy, is reported as that failure and not as
    // damage.
    if (rc != SQLITE_OK && errorKind(rc) != OpenError::Damaged)
        return failed(rc); // busy, not damaged
    // A sound file gives exactly one row, "ok". Any other text, or a corruption code, means
    // damage.
    if (rc != SQLITE_OK || result != QStringList{QStringLiteral("ok")})
        return {false, openMessage(OpenError::Damaged, conn_->path, {}), OpenError::Damaged};
    return {true, {}};
}

namespace {
// Column 3 of EXPLAIN QUERY PLAN holds each step's detail text. The steps are joined one per line.
// A prepare failure gives an empty plan.
QString planOf(sqlite3 *db, const QByteArray &select) {
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = "EXPLAIN QUERY PLAN " + select;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return {};
    QStringList lines;
    while (sqlite3_step(st) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return lines.join(QLatin1Char('\n'));
}
} // namespace

QString Database::queryPlan(const RecordSource &source, std::initializer_list<QAnyStringView> columns) const {
    return isOpen() && source.isValid() ? planOf(conn_->db, selectSql(source, columns)) : QString();
}

QString Database::queryPlan(const RecordSource &source) const {
    return isOpen() && source.isValid() ? planOf(conn_->db, selectSql(source)) : QString();
}

// An outside open allows the tables in `mayLack` to be missing and never rebuilds keys. The file
// is closed again once verify() has run.
Verdict verifyDatabaseFile(const QString &path, Check check, std::span<const Table> mayLack) {
    OpenOptions options;
    options.outside = true;
    options.mayLack = mayLack;
    OpenResult r = Database::open(path, options);
    if (!r)
        return {false, r.message, r.error};
    Verdict v = r.db.verify(check);
    r.db.close();
    return v;
}

} // namespace common::db
