/*
 * Works on database files straight through SQLite, without the database layer: it opens an
 * existing file, runs statements in one transaction, reads a single value, and rebuilds the
 * indexes in their keyless form.
 */
#include "tests/support/KeylessDatabase.h"

#include "common/db/Collation.h"
#include "common/db/Schema.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

sqlite3 *openFile(const QString &path) {
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // The collation is registered on every connection so that indexes and queries using it can be
    // built and read.
    common::db::registerCollation(db);
    return db;
}

} // namespace

void execRaw(const QString &path, const QStringList &sql) {
    sqlite3 *db = openFile(path);
    // BEGIN and COMMIT wrap the caller's statements; each failure is reported with its SQL and
    // SQLite's message, and the remaining statements still run.
    for (const QString &s : QStringList{QStringLiteral("BEGIN")} + sql + QStringList{QStringLiteral("COMMIT")})
        EXPECT_EQ(sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << s.toStdString() << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
}

void removeKeys(const QString &path, const QStringList &rows) {
    using namespace common::db;
    QStringList sql;
    // Every key index and every index with a former form is dropped and recreated as
    // indexStatement gives it with both flags set; the version and then the caller's rows follow
    // in the same transaction.
    for (const IndexDef &i : indexDefs())
        if (i.key || i.former.size())
            sql << QStringLiteral("DROP INDEX \"%1\"").arg(QLatin1String(i.name)) << indexStatement(i, true, true);
    sql << QStringLiteral("PRAGMA user_version = %1").arg(KeylessSchemaVersion);
    execRaw(path, sql + rows);
}

QVariant rawValue(const QString &path, const QString &sql) {
    sqlite3 *db = openFile(path);
    sqlite3_stmt *st = nullptr;
    QVariant v;
    // No row, a failed prepare or a Null first column leave v invalid; any other value is read as
    // UTF-8 text.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        if (sqlite3_column_type(st, 0) != SQLITE_NULL)
            v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}
