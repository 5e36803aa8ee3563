/*
 * Builds empty databases of the real schema in a TestDirs folder, adds Labo and Visite rows
 * through the Database layer, and reads single values with raw SQLite calls on the layer's handle.
 * TestDb's constructor creates and opens Labo.mdb, so the add helpers and raw need no further
 * setup. crashWhileWriting runs an external helper program on a path and checks that it left a hot
 * journal behind.
 */
#include "tests/common/db/DbFixture.h"

#include "common/db/Schema.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace common::db;

// EXPECT rather than ASSERT: a failed creation or open is reported, but the constructor still
// finishes and db takes whatever the open returned.
TestDb::TestDb() : path(dirs.database(QStringLiteral("Labo.mdb"))) {
    QString error;
    EXPECT_TRUE(createEmptyDatabase(path, &error)) << error.toStdString();
    OpenResult r = Database::open(path);
    EXPECT_TRUE(r) << r.message.toStdString();
    db = r.db;
}

QString TestDb::makeDatabase(const QString &name) const {
    const QString p = dirs.database(name);
    QString error;
    EXPECT_TRUE(createEmptyDatabase(p, &error)) << error.toStdString();
    return p;
}

qint64 TestDb::addLabo(const QString &laboratory, const QVariant &name) {
    Fields f{{QStringLiteral("Labo"), laboratory}};
    // Nom is added only when a value is given, so the default QVariant leaves the column out of
    // the insert.
    if (name.isValid())
        f.emplace_back(QStringLiteral("Nom"), name);
    const auto id = db.insert(Table::Labo, f);
    EXPECT_TRUE(id) << db.lastError().toStdString();
    // -1 marks a failed insert, which the expectation above has already reported.
    return id.value_or(-1);
}

qint64 TestDb::addVisite(const QString &doctor, const QString &laboratory, const QString &day,
                         const QString &month, const QString &year, const QVariant &products) {
    const auto id = db.insert(Table::Visite, {{QStringLiteral("Medecin"), doctor},
                                              {QStringLiteral("Labo"), laboratory},
                                              {QStringLiteral("Jour"), day},
                                              {QStringLiteral("Mois"), month},
                                              {QStringLiteral("An"), year},
                                              {QStringLiteral("ProduitsPresentes"), products}});
    EXPECT_TRUE(id) << db.lastError().toStdString();
    return id.value_or(-1);
}

QVariant TestDb::raw(const QString &sql) const {
    sqlite3_stmt *st = nullptr;
    QVariant v;
    if (sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db.handle());
        return v;
    }
    // Only the first row's first column is read. No row or a NULL gives an invalid QVariant, and
    // any type but integer comes back as its text.
    if (sqlite3_step(st) == SQLITE_ROW) {
        switch (sqlite3_column_type(st, 0)) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            v = qint64(sqlite3_column_int64(st, 0));
            break;
        default:
            v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        }
    }
    sqlite3_finalize(st);
    return v;
}

void crashWhileWriting(const QString &path) {
    QProcess p;
    p.start(QStringLiteral(CRASH_WRITER), {path});
    // The helper must finish within 30 seconds with exit code 3 and leave a non-empty "-journal"
    // file beside path. A failed ASSERT returns from this function, not from the calling test.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 3) << p.readAllStandardError().toStdString();
    ASSERT_GT(QFileInfo(path + QStringLiteral("-journal")).size(), 0) << "no hot journal left";
}
