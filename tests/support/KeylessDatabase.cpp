#include "tests/support/KeylessDatabase.h"

#include "common/db/Collation.h"
#include "common/db/Schema.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

void removeKeys(const QString &path) {
    using namespace common::db;
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    registerCollation(db);
    QStringList sql{QStringLiteral("BEGIN")};
    for (const IndexDef &i : indexDefs())
        if (i.key)
            sql << QStringLiteral("DROP INDEX \"%1\"").arg(QLatin1String(i.name)) << indexStatement(i, true);
    sql << QStringLiteral("PRAGMA user_version = %1").arg(KeylessSchemaVersion) << QStringLiteral("COMMIT");
    for (const QString &s : sql)
        EXPECT_EQ(sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << s.toStdString() << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
}
