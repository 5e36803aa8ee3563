#include "utile/Salvage.h"

#include "common/db/FileOps.h"
#include "common/db/Schema.h"
#include "common/db/Tables.h"

#include <QByteArray>
#include <limits>
#include <sqlite3.h>

using namespace common::db;

namespace utile {

namespace {

constexpr qint64 MinRowid = std::numeric_limits<qint64>::min();
constexpr qint64 MaxRowid = std::numeric_limits<qint64>::max();

QByteArray quoted(const char *name) { return '"' + QByteArray(name) + '"'; }

struct Statement {
    Statement(sqlite3 *db, const QByteArray &sql) { sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    sqlite3_stmt *st = nullptr;
};

class TableCopy {
public:
    TableCopy(sqlite3 *src, sqlite3 *dst, const TableDef &def) : dst_(dst) {
        QByteArray cols = "rowid";
        QByteArray params = "?1";
        for (int i = 0; i < def.columnCount(); ++i) {
            cols += ", " + quoted(def.columns[size_t(i)].name);
            params += ", ?" + QByteArray::number(i + 2);
        }
        columns_ = def.columnCount() + 1;
        // The table's own b-tree in rowid order: a damaged index costs nothing.
        read_ = std::make_unique<Statement>(src, "SELECT " + cols + " FROM " + quoted(def.name) +
                                                     " NOT INDEXED WHERE rowid >= ?1 ORDER BY rowid");
        write_ = std::make_unique<Statement>(dst, "INSERT INTO " + quoted(def.name) + " (" + cols + ") VALUES (" +
                                                      params + ")");
    }

    // False only when the new file cannot be written.
    bool run(qint64 *copied, QString *error) {
        if (!read_->st || !write_->st) // the source's table cannot even be read
            return write_->st || fail(error);
        qint64 next = MinRowid;
        for (;;) {
            int rc = start(next);
            while (rc == SQLITE_ROW) {
                const qint64 rowid = sqlite3_column_int64(read_->st, 0);
                for (int i = 0; i < columns_; ++i)
                    sqlite3_bind_value(write_->st, i + 1, sqlite3_column_value(read_->st, i));
                const int wrc = sqlite3_step(write_->st);
                sqlite3_reset(write_->st);
                if (wrc == SQLITE_DONE)
                    ++*copied;
                else if ((wrc & 0xFF) != SQLITE_CONSTRAINT) // a garbled row is dropped, a full disk stops
                    return fail(error);
                if (rowid == MaxRowid)
                    return true;
                next = rowid + 1;
                rc = sqlite3_step(read_->st);
            }
            if (rc == SQLITE_DONE)
                return true;
            // A damaged page from `next` on: resume at the first rowid that reads.
            std::optional<qint64> resume = nextReadable(next);
            if (!resume)
                return true;
            next = *resume;
        }
    }

private:
    int start(qint64 from) {
        sqlite3_reset(read_->st);
        sqlite3_bind_int64(read_->st, 1, from);
        return sqlite3_step(read_->st);
    }
    bool reads(qint64 from) {
        const int rc = start(from);
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    }
    // The smallest start after `bad` that reads: doubling steps, then halving.
    std::optional<qint64> nextReadable(qint64 bad) {
        qint64 gap = 1;
        qint64 good;
        for (;;) {
            good = gap > MaxRowid - bad ? MaxRowid : bad + gap;
            if (reads(good))
                break;
            if (good == MaxRowid)
                return std::nullopt;
            bad = good;
            gap = gap > MaxRowid / 2 ? MaxRowid : gap * 2;
        }
        while (good - bad > 1) {
            const qint64 mid = bad + (good - bad) / 2;
            (reads(mid) ? good : bad) = mid;
        }
        return good;
    }
    bool fail(QString *error) {
        *error =
            QStringLiteral("La base réparée ne peut pas être écrite : %1").arg(QString::fromUtf8(sqlite3_errmsg(dst_)));
        return false;
    }

    sqlite3 *dst_;
    int columns_ = 0;
    std::unique_ptr<Statement> read_;
    std::unique_ptr<Statement> write_;
};

bool exec(sqlite3 *db, const char *sql, QString *error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    *error = QStringLiteral("La base réparée ne peut pas être écrite : %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    return false;
}

// Keeps the study numbers given so far from being given again.
void copySequence(sqlite3 *src, sqlite3 *dst) {
    Statement read(src, "SELECT seq FROM sqlite_sequence WHERE name = 'Etude'");
    if (!read.st || sqlite3_step(read.st) != SQLITE_ROW)
        return;
    const qint64 seq = sqlite3_column_int64(read.st, 0);
    Statement write(dst, "UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = 'Etude'");
    sqlite3_bind_int64(write.st, 1, seq);
    sqlite3_step(write.st);
    if (sqlite3_changes(dst) == 0) {
        Statement insert(dst, "INSERT INTO sqlite_sequence (name, seq) VALUES ('Etude', ?1)");
        sqlite3_bind_int64(insert.st, 1, seq);
        sqlite3_step(insert.st);
    }
}

} // namespace

SalvageResult salvageDatabase(sqlite3 *src, const QString &to, mode_t mode, std::optional<gid_t> group) {
    SalvageResult r;
    r.ok = fileops::writeNewDatabase(
        to,
        [&](const QString &scratch, QString *error) {
            sqlite3 *dst = fileops::openRaw(scratch, false, error);
            if (!dst)
                return false;
            bool ok = exec(dst, "BEGIN", error) && createTables(dst, error);
            for (Table t : allTables) {
                if (!ok)
                    break;
                ok = TableCopy(src, dst, tableDef(t)).run(&r.rows, error);
            }
            if (ok) {
                copySequence(src, dst);
                ok = createIndexes(dst, error) && exec(dst, "COMMIT", error);
            }
            sqlite3_close(dst);
            return ok;
        },
        &r.error, mode, group, true);
    return r;
}

} // namespace utile
