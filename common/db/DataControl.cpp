/*
 * Keeps a record set read from a RecordSource (rows, deleted marks, a live count and a current
 * position), an AddNew/Edit buffer that update writes, and BoundFields that each show one column
 * of the current row and hold the user's change. Leaving a row (a move, refresh, close, the
 * connection closing) writes changed fields through writePending, one guarded UPDATE per row, so a
 * value changed elsewhere is found and handed to changedElsewhere_ or writeBackFailed_. epoch_
 * rises on every write pass and every leave, so a pass that called out and finds the control moved
 * on stops. Registration with the Connection brings close and rollback notices.
 */
#include "common/db/DataControl.h"

#include "common/db/Connection.h"
#include "common/db/Schema.h"
#include "common/db/SqlText.h"

#include <QtDebug>
#include <algorithm>
#include <array>
#include <sqlite3.h>
#include <stdexcept>

namespace common::db {

namespace {

// A value as the file holds it: yes/no never Null, text as QString.
QVariant stored(Kind kind, const QVariant &v) {
    switch (kind) {
    case Kind::YesNo:
        // A missing yes/no reads as false, never Null.
        return v.isValid() && v.toBool();
    case Kind::Counter:
        return v.isValid() ? QVariant(v.toLongLong()) : QVariant();
    case Kind::Text:
        return v.isValid() ? QVariant(v.toString()) : QVariant();
    }
    return {};
}

// What a bound field shows: Null as the empty text, yes/no as a bool.
QVariant shownForm(Kind kind, const QVariant &v) {
    if (kind == Kind::Text)
        return v.isValid() ? v.toString() : QString();
    return stored(kind, v);
}

// A column's value as SQLite gives it as text, Null as empty: what a write
// compares, byte for byte.
QByteArray fileText(Kind kind, const QVariant &v) {
    if (!v.isValid())
        return {};
    if (kind == Kind::Text)
        return v.toString().toUtf8();
    // Example: yes/no true gives "1", a counter 42 gives "42", Null gives "" whatever the kind.
    return QByteArray::number(kind == Kind::YesNo ? qint64(v.toBool()) : v.toLongLong());
}

// The key of a table's rows: the columns of its unique index. Etude has
// none but its counter, the rowid itself, which is never given twice.
const std::vector<int> &keyOf(Table t) {
    // Built once: per table, the positions of the columns of its key index; a table without one
    // gets an empty list and rows are then matched by rowid alone.
    static const auto keys = [] {
        std::array<std::vector<int>, allTables.size()> k;
        for (const IndexDef &i : indexDefs())
            if (i.key)
                for (const char *c : i.columns)
                    k[size_t(i.table)].push_back(tableDef(i.table).position(c));
        return k;
    }();
    return keys[size_t(t)];
}

// The row a write means: its rowid and, when its rows are held, the key it
// had when read. A rowid alone may now name another row: SQLite gives a
// deleted row's number to the next one added.
struct RowRef {
    const TableDef &def;
    qint64 rowid;
    const Rows *rows = nullptr;
    int index = -1;
};

// " WHERE rowid = ?n AND "key" IS ?n+1 ...", the key compared as its index
// compares it.
QByteArray whereRow(const RowRef &r, int &n) {
    // n is advanced past each placeholder, so the caller binds on from there; with a one-column
    // key and n = 3 this gives " WHERE rowid = ?3 AND "x" IS ?4" and n ends at 5. IS lets a Null
    // key match a Null column.
    QByteArray sql = " WHERE rowid = ?" + QByteArray::number(n++);
    if (r.rows)
        for (int p : keyOf(r.def.table))
            sql += " AND " + quotedName(r.def.columns[size_t(p)].name) + " IS ?" + QByteArray::number(n++);
    return sql;
}

void bindText(sqlite3_stmt *st, int n, QByteArrayView text) {
    // An empty view may have no data pointer, and a null pointer would bind Null; "" keeps an
    // empty key as empty text. SQLITE_TRANSIENT makes SQLite copy the bytes.
    sqlite3_bind_text(st, n, text.isEmpty() ? "" : text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void bindRow(sqlite3_stmt *st, const RowRef &r, int &n) {
    // Binds in the same order whereRow numbered the placeholders: rowid, then each key column as
    // it was read.
    sqlite3_bind_int64(st, n++, r.rowid);
    if (r.rows)
        for (int p : keyOf(r.def.table)) {
            if (r.rows->isNull(r.index, p))
                sqlite3_bind_null(st, n++);
            else
                bindText(st, n++, r.rows->bytes(r.index, p));
        }
}

enum class Written { Yes, NoRow, Failed };

// One UPDATE of the row; with `read`, only while each column written still
// holds the value read (Null and empty alike), so that nobody's change is
// written over unseen.
Written writeRow(Connection &c, const RowRef &r, const std::vector<int> &positions, const std::vector<QVariant> &values,
                 const std::vector<QByteArray> *read = nullptr) {
    const TableDef &d = r.def;
    QByteArray sql = "UPDATE " + quotedName(d.name) + " SET ";
    int n = 1;
    // Placeholders run SET values, then the row, then the read values; the binding below follows
    // that order.
    for (size_t i = 0; i < positions.size(); ++i)
        sql += (i ? ", " : "") + quotedName(d.columns[size_t(positions[i])].name) + " = ?" + QByteArray::number(n++);
    sql += whereRow(r, n);
    if (read)
        for (int p : positions)
            sql += " AND coalesce(CAST(" + quotedName(d.columns[size_t(p)].name) + " AS TEXT), '') = ?" +
                   QByteArray::number(n++) + " COLLATE BINARY";
    sqlite3_stmt *st = c.prepare(sql);
    if (!st)
        return Written::Failed;
    n = 1;
    for (size_t i = 0; i < positions.size(); ++i)
        bindValue(st, n++, d.kind(positions[i]), values[i]);
    bindRow(st, r, n);
    if (read)
        for (const QByteArray &v : *read)
            bindText(st, n++, v);
    const int rc = sqlite3_step(st);
    // Read right after the step: no row changed means no row met the rowid, key and read-value
    // conditions.
    const bool matched = sqlite3_changes(c.db) > 0;
    c.release(st);
    if (rc != SQLITE_DONE) {
        c.failed(rc);
        return Written::Failed;
    }
    return matched ? Written::Yes : Written::NoRow;
}

// The row as the file holds it now: none when it is gone; nullopt when it
// cannot be read.
std::optional<Rows> readRow(Connection &c, const RowRef &r) {
    int n = 1;
    // The table's full select narrowed to the one row; an empty result means the row is gone.
    sqlite3_stmt *st = c.prepare(selectSql(RecordSource(r.def.table)) + whereRow(r, n));
    if (!st)
        return std::nullopt;
    n = 1;
    bindRow(st, r, n);
    Rows rows(r.def.table);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        rows.appendFromStatement(st);
    c.release(st);
    if (rc != SQLITE_DONE) {
        c.failed(rc);
        return std::nullopt;
    }
    return rows;
}

const QString goneText = QStringLiteral(
    "Entre-temps, ces données ont été supprimées ou remplacées par un autre poste ou un autre programme.");
const QString changedText = QStringLiteral("Entre-temps, ces valeurs ont été modifiées par un autre poste ou un "
                                           "autre programme : les valeurs enregistrées sont gardées.");

} // namespace

// ---- DataControl ------------------------------------------------------------

QString WriteBackFailure::text(QAnyStringView column) const {
    // The column's value in the row as held when the failure was made; empty when the column is
    // unknown, the row was not held, or the value is Null.
    const int p = tableDef(table).find(column);
    return p >= 0 && size_t(p) < row.size() && row[size_t(p)].isValid() ? row[size_t(p)].toString() : QString();
}

QString overwriteOrReloadChoice() {
    return QStringLiteral("Oui : enregistrer à la place les valeurs de ce poste.\n"
                          "Non : reprendre les valeurs enregistrées ; les modifications de ces champs faites sur ce "
                          "poste seront perdues.");
}

DataControl::DataControl(const Database &db, const RecordSource &source) : db_(db), source_(source) {
    attach();
}

DataControl::~DataControl() {
    // Cleared first, so that the leave below never calls back into a window being destroyed.
    changedElsewhere_ = nullptr; // nobody to answer while the window goes
    if (open_ && db_.isOpen())
        leaveRow();
    // Fields left behind stop pointing here, so their own destructors do not touch this control.
    for (BoundField *f : fields_)
        f->control_ = nullptr;
    detach();
}

void DataControl::attach() {
    if (db_.connection())
        db_.connection()->controls.push_back(this);
}

void DataControl::detach() {
    if (auto &c = db_.connection())
        std::erase(c->controls, static_cast<AttachedControl *>(this));
}

void DataControl::setDatabase(const Database &db) {
    // Pending changes are written to the old database before the registration moves to the new
    // one.
    close();
    detach();
    db_ = db;
    attach();
}

const TableDef &DataControl::def() const {
    // Once open, the table is the one loaded: source_ may since have been changed by
    // setRecordSource.
    return tableDef(open_ ? loadedSource_.table() : source_.table());
}

bool DataControl::fail(const QString &message) {
    error_ = message;
    failure_ = FailureKind::Other;
    return false;
}

bool DataControl::failFromDatabase() {
    error_ = db_.lastError();
    failure_ = db_.lastFailure();
    return false;
}

bool DataControl::requireOpen() {
    if (!open_)
        return fail(QStringLiteral("La source de données n'est pas ouverte."));
    if (!db_.isOpen())
        return fail(QStringLiteral("La base de données est fermée."));
    return true;
}

void DataControl::noteWrite() {
    if (db_.inTransaction())
        touched_ = true;
}

bool DataControl::load(const RecordSource &source) {
    std::optional<Rows> r = db_.select(source);
    // Set even on failure: ensureLoaded then does not retry on each move, and the control stands
    // on an empty set until a refresh.
    loaded_ = true;
    if (!r) {
        rows_ = Rows(source.table());
        deleted_.clear();
        live_ = 0;
        return failFromDatabase();
    }
    rows_ = std::move(*r);
    deleted_.assign(size_t(rows_.size()), 0);
    live_ = rows_.size();
    return true;
}

bool DataControl::ensureLoaded() {
    if (!open_)
        return fail(QStringLiteral("La source de données n'est pas ouverte."));
    return loaded_ || load(loadedSource_);
}

bool DataControl::refresh() {
    // Pending changes on the old row are written first; a failure there is still reported in the
    // result after the reload.
    bool ok = leaveRow();
    ++epoch_;
    mode_ = Mode::None;
    rows_ = Rows(source_.table());
    deleted_.clear();
    live_ = 0;
    pos_ = -1;
    loaded_ = false;
    open_ = false;
    if (!source_.isValid()) {
        show();
        return fail(QStringLiteral("Aucune source de données."));
    }
    if (!db_.isOpen()) {
        show();
        return fail(QStringLiteral("La base de données est fermée."));
    }
    loadedSource_ = source_;
    open_ = true;
    // A query stands on its first row; a whole table waits to be moved.
    if (!source_.isWholeTable()) {
        // A query is read now; the whole-table case keeps pos_ at -1 and is read on the first
        // move, through ensureLoaded. Empty, pos_ 0 is past the end, so eof is true.
        ok = load(source_) && ok;
        pos_ = rows_.empty() ? 0 : firstLive(0, 1);
    }
    show();
    return ok;
}

bool DataControl::open(const RecordSource &source) {
    setRecordSource(source);
    return refresh();
}

void DataControl::close() {
    if (open_ && db_.isOpen())
        leaveRow();
    ++epoch_;
    mode_ = Mode::None;
    open_ = false;
    loaded_ = false;
    rows_ = Rows(source_.table());
    deleted_.clear();
    live_ = 0;
    pos_ = -1;
    show();
}

void DataControl::connectionClosing() { close(); }

void DataControl::transactionEnded(bool committed) {
    // Only a control that wrote inside a transaction (noteWrite) has rows that a rollback could
    // have undone.
    if (!touched_)
        return;
    if (committed)
        touched_ = false;
    else
        afterRollback();
}

void DataControl::afterRollback() {
    touched_ = false;
    if (!open_ || !loaded_)
        return;
    // The current row is found again by rowid after the reload; a position past the end stays past
    // the end.
    const qint64 current = rowid();
    const bool pastEnd = pos_ >= rows_.size();
    load(loadedSource_);
    pos_ = current >= 0 ? rows_.indexOf(current) : (pastEnd ? rows_.size() : -1);
    mode_ = Mode::None;
    for (BoundField *f : fields_)
        f->showRow(true);
}

// Writes the bound fields changed on the row they show.
bool DataControl::leaveRow() {
    // Ending AddNew or Edit here drops the buffer unwritten.
    mode_ = Mode::None;
    if (!db_.isOpen())
        return true;
    // The validation hook runs once per leave; validating_ stops it from running again when it
    // moves the control itself.
    if (validate_ && !validating_ && hasCurrent()) {
        validating_ = true;
        validate_();
        validating_ = false;
    }
    const std::optional<WriteBackFailure> failure = writePending();
    if (!failure)
        return true;
    // Leaving goes on: whoever moved the row must not believe it saved.
    if (writeBackFailed_)
        writeBackFailed_(*failure);
    else
        qWarning().noquote() << "Modifications non enregistrées dans" << tableName(failure->table)
                             << failure->columns.join(QStringLiteral(", ")) << ":" << failure->detail;
    error_ = failure->detail;
    failure_ = failure->kind;
    return false;
}

std::optional<WriteBackFailure> DataControl::writeBack() {
    if (!db_.isOpen())
        return std::nullopt;
    // Writes without leaving the row and without the writeBackFailed_ callback; the failure is
    // only recorded and returned.
    std::optional<WriteBackFailure> failure = writePending();
    if (failure) {
        error_ = failure->detail;
        failure_ = failure->kind;
    }
    return failure;
}

void DataControl::discardChanges() {
    for (BoundField *f : fields_)
        if (f->isChanged()) {
            // The field goes back to the value read and its listener is told.
            f->value_ = f->shown_;
            f->changed();
        }
}

struct DataControl::Change {
    BoundField *field;
    int position;
    QVariant value;  // as the file is to hold it
    QByteArray read; // the column as read (fileText)
};

// Each row's changes in one statement; the first failure is given back.
std::optional<WriteBackFailure> DataControl::writePending() {
    // Any pass already running, from inside a callback, sees the epoch change and stops.
    const quint64 epoch = ++epoch_;
    std::optional<WriteBackFailure> failure;
    std::vector<BoundField *> pending;
    for (BoundField *f : fields_)
        if (f->isChanged())
            pending.push_back(f);
    while (!pending.empty()) {
        const Table table = pending.front()->table_;
        const qint64 rowid = pending.front()->rowid_;
        // Rows are held only when the field's table is the loaded one; otherwise index is -1 and
        // the read value comes from the field's shown_.
        const int index = open_ && loadedSource_.table() == table ? rows_.indexOf(rowid) : -1;
        std::vector<Change> changes;
        for (BoundField *f : pending) {
            if (f->table_ != table || f->rowid_ != rowid)
                continue;
            const Kind kind = tableDef(table).kind(f->position_);
            changes.push_back(
                {f, f->position_, stored(kind, f->value_),
                 index >= 0 ? rows_.bytes(index, f->position_).toByteArray() : fileText(kind, f->shown_)});
        }
        // The changes of one row are taken out together: two fields on row 5 and one on row 8 make
        // two UPDATEs.
        std::erase_if(pending, [&](BoundField *f) { return f->table_ == table && f->rowid_ == rowid; });
        std::optional<WriteBackFailure> f = writeRowChanges(table, rowid, index, std::move(changes));
        if (epoch_ != epoch)
            return std::nullopt; // while a question was open, the control wrote or left its rows itself
        // The first failure is kept; the other rows are still written.
        if (f && !failure)
            failure = std::move(f);
    }
    return failure;
}

std::optional<WriteBackFailure> DataControl::writeRowChanges(Table table, qint64 rowid, int index,
                                                             std::vector<Change> changes) {
    using Cause = WriteBackFailure::Cause;
    const TableDef &d = tableDef(table);
    const quint64 epoch = epoch_;
    const RowRef row{d, rowid, index >= 0 ? &rows_ : nullptr, index};
    // A failure record for the given changes: their columns and values, the detail (the last
    // database error when none is given) and a copy of the held row.
    const auto failureOf = [&](Cause cause, const std::vector<Change> &of, const QString &detail = {}) {
        WriteBackFailure f{table, rowid, {}, {}, detail, FailureKind::Other, cause, {}, {}};
        if (detail.isEmpty()) {
            f.detail = db_.lastError();
            f.kind = db_.lastFailure();
        }
        for (const Change &c : of) {
            f.columns << d.columnName(c.position);
            f.values.push_back(c.value);
        }
        if (index >= 0)
            for (int p = 0; p < d.columnCount(); ++p)
                f.row.push_back(rows_.value(index, p));
        return f;
    };
    // The field shows what the file holds: its own change is given up.
    const auto take = [&](const Change &c, const Rows &now) {
        c.field->shown_ = c.field->value_ = shownForm(d.kind(c.position), now.value(0, c.position));
        if (index >= 0)
            rows_.copy(index, c.position, now, 0);
        c.field->changed();
    };
    // Conflicts settled without a callback: the stored values were taken, and this is returned
    // once the rest is written.
    std::optional<WriteBackFailure> lost; // changed elsewhere, with nobody asked
    for (int tries = 0; !changes.empty(); ++tries) {
        std::vector<int> positions;
        std::vector<QVariant> values;
        std::vector<QByteArray> read;
        for (const Change &c : changes) {
            positions.push_back(c.position);
            values.push_back(c.value);
            read.push_back(c.read);
        }
        const Written w = writeRow(*db_.connection(), row, positions, values, &read);
        if (w == Written::Failed)
            return failureOf(Cause::Failed, changes);
        // Each field now counts its own value as read, so it is no longer changed.
        if (w == Written::Yes) {
            noteWrite();
            for (const Change &c : changes) {
                c.field->shown_ = c.field->value_;
                if (index >= 0)
                    rows_.set(index, c.position, c.value);
            }
            return lost;
        }
        // Nothing matched: the row is gone, or columns being written changed.
        const std::optional<Rows> now = readRow(*db_.connection(), row);
        if (!now)
            return failureOf(Cause::Failed, changes);
        if (now->empty())
            return failureOf(Cause::Gone, changes, goneText);
        std::vector<Change> against;
        // Against the row as it is now: a column still holding what was read is kept for retry,
        // one already holding the target value is taken and dropped, and any other is a conflict.
        std::erase_if(changes, [&](const Change &c) {
            const QByteArrayView stored = now->bytes(0, c.position);
            if (stored == c.read)
                return false;
            if (stored == fileText(d.kind(c.position), c.value)) {
                take(c, *now); // already what this control writes
                return true;
            }
            against.push_back(c);
            return false;
        });
        if (against.empty()) {
            // The UPDATE matched nothing yet no column differs now; the write is tried at most
            // four times before it is given up.
            if (tries < 3)
                continue; // changed and changed back between the two statements
            return failureOf(Cause::Failed, changes, changedText);
        }
        WriteBackFailure conflict = failureOf(Cause::ChangedElsewhere, against, changedText);
        for (const Change &c : against)
            conflict.stored.push_back(now->value(0, c.position));
        // Without a callback the answer is no: the stored values win.
        const bool overwrite = changedElsewhere_ && changedElsewhere_(conflict);
        if (epoch_ != epoch)
            return std::nullopt; // the control wrote or left its rows while the question was open
        const auto isAgainst = [&](const Change &c) {
            return std::any_of(against.begin(), against.end(), [&](const Change &a) { return a.field == c.field; });
        };
        if (overwrite) {
            // Written over what was just seen: a later change is asked about again.
            for (Change &c : changes)
                if (isAgainst(c))
                    c.read = now->bytes(0, c.position).toByteArray();
            continue;
        }
        for (const Change &c : against)
            take(c, *now);
        std::erase_if(changes, isAgainst);
        // Answered by the callback: the rest is written and nothing more is reported for these
        // columns.
        if (changedElsewhere_)
            continue;
        if (!lost) {
            lost = std::move(conflict);
        } else {
            lost->columns += conflict.columns;
            lost->values.insert(lost->values.end(), conflict.values.begin(), conflict.values.end());
            lost->stored.insert(lost->stored.end(), conflict.stored.begin(), conflict.stored.end());
        }
    }
    return lost;
}

void DataControl::show() {
    for (BoundField *f : fields_)
        f->showRow(false);
}

int DataControl::firstLive(int from, int step) const {
    // Example: four rows with row 1 deleted: firstLive(1, 1) gives 2. Running off either end gives
    // rows_.size() or -1, the positions past the end and before the first row.
    for (int i = from; i >= 0 && i < rows_.size(); i += step)
        if (!deleted_[size_t(i)])
            return i;
    return step > 0 ? rows_.size() : -1;
}

void DataControl::moveTo(int index) {
    pos_ = index;
    show();
}

bool DataControl::moveFirst() {
    // The old row is left, and written, before loading; a failed write does not stop the move.
    leaveRow();
    if (!ensureLoaded())
        return false;
    moveTo(firstLive(0, 1));
    return hasCurrent();
}

bool DataControl::moveNext() {
    leaveRow();
    if (!ensureLoaded())
        return false;
    // Already past the end: the position stays there.
    if (pos_ < rows_.size())
        moveTo(firstLive(pos_ + 1, 1));
    return hasCurrent();
}

bool DataControl::movePrevious() {
    leaveRow();
    if (!ensureLoaded())
        return false;
    if (pos_ >= 0)
        moveTo(firstLive(pos_ - 1, -1));
    return hasCurrent();
}

bool DataControl::moveLast() {
    leaveRow();
    if (!ensureLoaded())
        return false;
    moveTo(firstLive(rows_.size() - 1, -1));
    return hasCurrent();
}

bool DataControl::eof() {
    if (!ensureLoaded())
        return true;
    // A position before the first row counts as eof only when no row is live.
    return live_ == 0 || pos_ >= rows_.size();
}

bool DataControl::hasCurrent() const {
    return open_ && pos_ >= 0 && pos_ < rows_.size() && !deleted_[size_t(pos_)];
}

int DataControl::recordCount() {
    // A whole table not read yet is counted without reading its rows.
    if (open_ && !loaded_ && loadedSource_.isWholeTable() && db_.isOpen())
        if (const auto n = db_.count(loadedSource_))
            return int(*n);
    // live_ leaves out rows removed through this control.
    return ensureLoaded() ? live_ : 0;
}

qint64 DataControl::rowid() const { return hasCurrent() ? rows_.rowid(pos_) : -1; }

QVariant DataControl::value(int position) const {
    const TableDef &d = def();
    if (position < 0 || position >= d.columnCount())
        throw std::invalid_argument("no column at position " + std::to_string(position) + " in table " +
                                    d.name);
    // During AddNew or Edit, a column set in the buffer reads as set; during AddNew the others
    // read as Null in stored form (yes/no false).
    if (mode_ != Mode::None && bufferSet_[size_t(position)])
        return stored(d.kind(position), buffer_[size_t(position)]);
    if (mode_ == Mode::Adding)
        return stored(d.kind(position), {});
    if (!hasCurrent())
        return {};
    return rows_.value(pos_, position);
}

QString DataControl::text(int position) const {
    const QVariant v = value(position);
    if (!v.isValid())
        return QString();
    if (def().kind(position) == Kind::Text)
        return v.toString();
    return QString::number(v.toLongLong());
}

bool DataControl::yes(int position) const { return value(position).toBool(); }

bool DataControl::isNull(int position) const { return !value(position).isValid(); }

bool DataControl::addNew() {
    if (!requireOpen())
        return false;
    // Needs no current row; the buffer starts empty with no column set.
    mode_ = Mode::Adding;
    buffer_.assign(size_t(def().columnCount()), QVariant());
    bufferSet_.assign(size_t(def().columnCount()), 0);
    return true;
}

bool DataControl::edit() {
    if (!requireOpen())
        return false;
    if (!hasCurrent())
        return fail(QStringLiteral("Aucun enregistrement en cours."));
    mode_ = Mode::Editing;
    buffer_.assign(size_t(def().columnCount()), QVariant());
    bufferSet_.assign(size_t(def().columnCount()), 0);
    return true;
}

bool DataControl::setValue(int position, const QVariant &value) {
    const TableDef &d = def();
    if (position < 0 || position >= d.columnCount())
        throw std::invalid_argument("no column at position " + std::to_string(position) + " in table " +
                                    d.name);
    if (mode_ == Mode::None)
        return fail(QStringLiteral("Modification sans AddNew ni Edit."));
    // A Counter column is the rowid, which the database gives.
    if (d.kind(position) == Kind::Counter)
        return fail(QStringLiteral("La colonne %1 est numérotée par la base de données.")
                        .arg(d.columnName(position)));
    buffer_[size_t(position)] = value;
    bufferSet_[size_t(position)] = 1;
    return true;
}

void DataControl::cancelUpdate() { mode_ = Mode::None; }

bool DataControl::update() {
    if (mode_ == Mode::None)
        return fail(QStringLiteral("Enregistrement sans AddNew ni Edit."));
    if (!requireOpen())
        return false;
    const TableDef &d = def();
    std::vector<int> positions;
    std::vector<QVariant> values;
    for (int p = 0; p < d.columnCount(); ++p)
        if (bufferSet_[size_t(p)]) {
            positions.push_back(p);
            values.push_back(stored(d.kind(p), buffer_[size_t(p)]));
        }
    if (mode_ == Mode::Adding) {
        // Only the columns set in the buffer are inserted.
        Fields fields;
        for (size_t i = 0; i < positions.size(); ++i)
            fields.emplace_back(d.columnName(positions[i]), values[i]);
        const std::optional<qint64> id = db_.insert(d.table, fields);
        if (!id)
            return failFromDatabase();
        noteWrite();
        // Not loaded yet, the new row shows up when the set is read later.
        if (loaded_) { // the new row joins the record set at its end, as DAO's did
            std::vector<QVariant> row(size_t(d.columnCount()));
            for (int p = 0; p < d.columnCount(); ++p)
                row[size_t(p)] = d.kind(p) == Kind::Counter ? QVariant(*id)
                                                            : stored(d.kind(p), bufferSet_[size_t(p)]
                                                                                    ? buffer_[size_t(p)]
                                                                                    : QVariant());
            rows_.append(*id, row);
            deleted_.push_back(0);
            ++live_;
        }
        lastModified_ = *id;
        mode_ = Mode::None;
        return true;
    }
    const qint64 id = rowid();
    if (id < 0) {
        mode_ = Mode::None;
        return fail(QStringLiteral("Aucun enregistrement en cours."));
    }
    if (!positions.empty()) {
        // Guarded by rowid and key but not by the values read: an edit writes over other changes.
        // No match means the row is gone.
        const Written w = writeRow(*db_.connection(), {d, id, &rows_, pos_}, positions, values);
        if (w == Written::Failed)
            return failFromDatabase();
        if (w == Written::NoRow) {
            mode_ = Mode::None;
            return fail(goneText);
        }
    }
    noteWrite();
    for (size_t i = 0; i < positions.size(); ++i)
        rows_.set(pos_, positions[i], values[i]);
    lastModified_ = id;
    mode_ = Mode::None;
    // Fields on the columns just written show the new value.
    for (BoundField *f : fields_)
        if (f->rowid_ == id && std::find(positions.begin(), positions.end(), f->position_) != positions.end())
            f->showRow(false);
    return true;
}

bool DataControl::remove() {
    if (!requireOpen())
        return false;
    mode_ = Mode::None;
    if (!hasCurrent())
        return fail(QStringLiteral("Aucun enregistrement en cours."));
    const RowRef row{def(), rowid(), &rows_, pos_};
    int n = 1;
    sqlite3_stmt *st = db_.connection()->prepare("DELETE FROM " + quotedName(row.def.name) + whereRow(row, n));
    if (!st)
        return failFromDatabase();
    n = 1;
    bindRow(st, row, n);
    const int rc = sqlite3_step(st);
    const bool matched = sqlite3_changes(db_.connection()->db) > 0;
    db_.connection()->release(st);
    if (rc != SQLITE_DONE) {
        db_.connection()->failed(rc);
        return failFromDatabase();
    }
    if (!matched)
        return fail(goneText);
    noteWrite();
    // The row keeps its index, so pos_ still points at it, but hasCurrent is false until the next
    // move.
    deleted_[size_t(pos_)] = 1;
    --live_;
    show();
    return true;
}

// ---- BoundField -------------------------------------------------------------

namespace {

QString checkedColumn(QAnyStringView column) {
    // The column is checked against every table and kept as that table spells it; the binding
    // resolves it against the current table in showRow.
    for (Table t : allTables)
        if (const int p = tableDef(t).find(column); p >= 0)
            return tableDef(t).columnName(p);
    throw std::invalid_argument("no column " + column.toString().toStdString() + " in any table");
}

} // namespace

BoundField::BoundField(DataControl &control, QAnyStringView column)
    : control_(&control), column_(checkedColumn(column)) {
    control_->fields_.push_back(this);
    showRow(false);
}

BoundField::~BoundField() {
    if (control_) {
        std::erase(control_->fields_, this);
        // Bumping the epoch makes a write pass that is waiting on a callback stop instead of
        // touching this field.
        ++control_->epoch_; // a write asking a question must not come back to it
    }
}

QString BoundField::text() const {
    // A yes/no field reads as "1" or "0".
    if (value_.typeId() == QMetaType::Bool)
        return value_.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value_.toString();
}

bool BoundField::yes() const { return value_.toBool(); }

void BoundField::setValue(const QVariant &value) {
    // Converted to the shown form first, so that setting "" on a Null column is not a change and
    // does not call the listener.
    const QVariant v = position_ >= 0 ? shownForm(tableDef(table_).kind(position_), value) : value;
    if (v == value_)
        return;
    value_ = v;
    changed();
}

bool BoundField::isChanged() const {
    // A field without a row never has anything to write.
    if (!hasRow())
        return false;
    if (tableDef(table_).kind(position_) == Kind::Text)
        return value_.toString() != shown_.toString();
    return value_.toBool() != shown_.toBool();
}

void BoundField::showRow(bool keepChange) {
    const DataControl *c = control_;
    // The field's column is looked up in the current table; with no current row or no such column
    // the field is cleared.
    const int position = c && c->hasCurrent() ? c->def().find(column_) : -1;
    if (position < 0) {
        rowid_ = -1;
        position_ = -1;
        shown_ = value_ = QVariant();
        changed();
        return;
    }
    const Table table = c->def().table;
    const QVariant current = shownForm(c->def().kind(position), c->rows_.value(c->pos_, position));
    // Same row and table with an unsaved change: only the read value moves, so the change stays
    // and is later written against what was read now.
    if (keepChange && isChanged() && rowid_ == c->rowid() && table_ == table) {
        shown_ = current;
        return;
    }
    table_ = table;
    position_ = position;
    rowid_ = c->rowid();
    shown_ = value_ = current;
    changed();
}

void BoundField::changed() {
    if (listener_)
        listener_();
}

} // namespace common::db
