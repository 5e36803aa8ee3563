#pragma once
// A data control: a record source on one connection, its rows read whole,
// a current row, and the fields bound to its columns.
//
// Refreshing a query puts the control on its first row; a control on a
// whole table has no current row until it is moved (its rows are read then).
// Without a current row, reading gives empty values and bound fields show
// nothing and write nothing.
//
// Bound fields write back when the control leaves the row (a move, a
// refresh, a new connection, close): only the fields whose value differs
// from what was shown, so viewing a row never rewrites it. A row's changes
// are one UPDATE, all written or none, into the row that was shown: its
// rowid, still holding the key read (another workstation may have deleted
// it and a new row taken its number), and in each column written the value
// read. A column another workstation changed meanwhile is asked about (the
// control's conflict handler: overwrite, or take the stored value); columns
// nobody else changed are written whatever the answer, so edits of
// different fields merge. A row gone or a write that fails is handed to the
// control's write-back handler (else logged): the row is left all the same,
// its changes are not kept.
#include "common/db/AttachedControl.h"
#include "common/db/Database.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace common::db {

class BoundField;

// The changes of one row that could not be written, or that another
// workstation's changes stand against.
struct WriteBackFailure {
    enum class Cause {
        Failed,           // the database refused the write
        Gone,             // the row was deleted, or holds another key, since it was read
        ChangedElsewhere, // `columns` were changed in the file since read
    };
    Table table = Table::Labo;
    qint64 rowid = -1;
    QStringList columns;       // changed and not written
    std::vector<QVariant> row; // the row as last read; empty when not held
    QString detail;            // the database's words, in French
    FailureKind kind = FailureKind::Other;
    Cause cause = Cause::Failed;
    std::vector<QVariant> values; // this control's values of `columns`
    std::vector<QVariant> stored; // ChangedElsewhere: the file's values of `columns`

    // A column of the row as last read; empty when not held.
    QString text(QAnyStringView column) const;
};

// How the answer to a conflict reads, after the question naming the row:
// "Oui" writes this workstation's values, "Non" takes the stored ones.
QString overwriteOrReloadChoice();

class DataControl : private AttachedControl {
public:
    DataControl() = default;
    explicit DataControl(const Database &db, const RecordSource &source = {});
    DataControl(const DataControl &) = delete;
    DataControl &operator=(const DataControl &) = delete;
    ~DataControl(); // writes pending bound fields while the connection is open

    // The connection. Setting another one leaves the row and closes the
    // control; refresh() then reads from the new connection.
    void setDatabase(const Database &db);
    const Database &database() const { return db_; }

    // Takes effect at the next refresh(); until then the control keeps its rows.
    void setRecordSource(const RecordSource &source) { source_ = source; }

    // Leaves the row, then runs the record source. False when the query or
    // the write-back failed (lastError()).
    bool refresh();
    // setRecordSource + refresh.
    bool open(const RecordSource &source);
    // Leaves the row and forgets the rows; refresh() reopens.
    void close();

    // The former control's Validate event: runs just before the control
    // leaves a current row (a move, a refresh, a new record source or
    // connection, close) while that row can still be read. What it changes
    // in the bound fields is written with the row.
    void setValidate(std::function<void()> handler) { validate_ = std::move(handler); }
    // Told when leaving a row could not write its changes.
    void setWriteBackFailed(std::function<void(const WriteBackFailure &)> handler) {
        writeBackFailed_ = std::move(handler);
    }
    // Asked, with a ChangedElsewhere failure, when columns being written were
    // changed in the file since read: true writes this control's values over
    // them, false takes the stored values (the fields show them). Without
    // it, as when nobody can be asked, the stored values are taken and the
    // values lost go to the write-back handler. A destructor never asks.
    void setChangedElsewhere(std::function<bool(const WriteBackFailure &)> handler) {
        changedElsewhere_ = std::move(handler);
    }
    // Writes the changes of the current row without leaving it (nor
    // running Validate); on failure they stay, to be written again or
    // discarded. Nullopt when written or nothing to write.
    std::optional<WriteBackFailure> writeBack();
    // The fields show their row again: its changes are forgotten.
    void discardChanges();
    bool isOpen() const { return open_; }

    // Moves; each leaves the row first. True when a current row follows.
    bool moveFirst();
    bool moveNext();
    bool movePrevious();
    bool moveLast();
    // Past the last row, or no row at all.
    bool eof();
    bool hasCurrent() const;
    // Rows of the record set (deleted ones excluded); a whole table not read
    // yet is counted in the file.
    int recordCount();

    // The current row's columns, by name or position. During addNew/edit
    // the values being written. Without a current row: empty.
    QString text(QAnyStringView column) const { return text(pos(column)); }
    QString text(int position) const;
    bool yes(QAnyStringView column) const { return yes(pos(column)); }
    bool yes(int position) const;
    bool isNull(QAnyStringView column) const { return isNull(pos(column)); }
    bool isNull(int position) const;
    QVariant value(QAnyStringView column) const { return value(pos(column)); }
    QVariant value(int position) const;
    qint64 rowid() const; // -1 without a current row

    // Changes, as with DAO: addNew() or edit(), set values, update().
    bool addNew();
    bool edit();
    bool setValue(QAnyStringView column, const QVariant &value) { return setValue(pos(column), value); }
    bool setValue(int position, const QVariant &value);
    bool update();
    void cancelUpdate();
    // Deletes the current row; the control then has no current row until moved.
    bool remove();
    // The rowid of the last row added or saved through update().
    qint64 lastModified() const { return lastModified_; }

    QString lastError() const { return error_; }
    FailureKind lastFailure() const { return failure_; }
    // The table of the rows held (of the record source when none is held).
    const TableDef &def() const;

private:
    friend class BoundField;
    enum class Mode { None, Adding, Editing };

    int pos(QAnyStringView column) const { return def().position(column); }
    bool ensureLoaded();
    bool load(const RecordSource &source);
    bool leaveRow();
    std::optional<WriteBackFailure> writePending();
    struct Change;
    // `index`: the row's place among the rows held, -1 when not held.
    std::optional<WriteBackFailure> writeRowChanges(Table table, qint64 rowid, int index, std::vector<Change> changes);
    void show();
    void moveTo(int index);
    int firstLive(int from, int step) const;
    bool fail(const QString &message);
    bool failFromDatabase(); // the connection's last failure, as this control's
    bool requireOpen();
    void noteWrite();
    void attach();
    void detach();
    // From the connection.
    void connectionClosing() override;
    void transactionEnded(bool committed) override;
    void afterRollback();

    Database db_;
    RecordSource source_;
    RecordSource loadedSource_;
    bool open_ = false;
    bool loaded_ = false;
    Rows rows_;
    std::vector<char> deleted_;
    int live_ = 0;
    int pos_ = -1; // -1 before the first row, rows_.size() past the last
    Mode mode_ = Mode::None;
    std::vector<QVariant> buffer_;
    std::vector<char> bufferSet_;
    qint64 lastModified_ = -1;
    bool touched_ = false; // wrote inside the current transaction
    QString error_;
    FailureKind failure_ = FailureKind::None;
    std::vector<BoundField *> fields_;
    std::function<void()> validate_;
    bool validating_ = false;
    std::function<void(const WriteBackFailure &)> writeBackFailed_;
    std::function<bool(const WriteBackFailure &)> changedElsewhere_;
    // Moves on with every write-back and every new set of rows: a conflict's
    // question runs the event loop, and what the control did meanwhile
    // supersedes the write that asked.
    quint64 epoch_ = 0;
};

// The widget-free half of a bound control: holds the value shown for one
// column of a data control's current row and what the user or the program
// changed it to. A widget adapter mirrors it (setListener for the model to
// widget direction, setText/setYes/setValue for the other).
class BoundField {
public:
    BoundField(DataControl &control, QAnyStringView column);
    BoundField(const BoundField &) = delete;
    BoundField &operator=(const BoundField &) = delete;
    ~BoundField();

    const QString &column() const { return column_; }
    // What the field holds now; empty without a row.
    QString text() const;
    bool yes() const;
    QVariant value() const { return value_; }
    // A change, typed or set by the program: written when the control leaves the row.
    void setText(const QString &text) { setValue(text); }
    void setYes(bool yes) { setValue(yes); }
    void setValue(const QVariant &value);
    // Whether a row is shown: without one nothing is written.
    bool hasRow() const { return rowid_ >= 0; }
    bool isChanged() const;

    // Called whenever the value changes (a new row shown or setValue).
    void setListener(std::function<void()> listener) { listener_ = std::move(listener); }
    // Expires when the field is destroyed: lets an adapter outlive it safely.
    std::weak_ptr<const void> lifetime() const { return alive_; }

private:
    friend class DataControl;
    // Shows the control's current row (or nothing); keeps a pending change
    // of the same row when `keepChange`.
    void showRow(bool keepChange);
    void changed();

    DataControl *control_;
    QString column_;
    Table table_ = Table::Labo;
    qint64 rowid_ = -1;
    int position_ = -1;
    QVariant shown_;
    QVariant value_;
    std::function<void()> listener_;
    std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
};

} // namespace common::db
