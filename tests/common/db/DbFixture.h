#pragma once
// An empty database of the real schema in a temporary database folder.
#include "tests/support/TestDirs.h"
#include "common/db/Database.h"

#include <QString>

struct TestDb {
    TestDb();
    TestDirs dirs;
    QString path; // <database folder>/Labo.mdb
    common::db::Database db;

    // A second file of the schema beside the first.
    QString makeDatabase(const QString &name) const;
    // One Labo row with its name and representative.
    qint64 addLabo(const QString &laboratory, const QVariant &name = QVariant());
    qint64 addVisite(const QString &doctor, const QString &laboratory, const QString &day,
                     const QString &month, const QString &year, const QVariant &products = QVariant());
    // A column straight from the file, bypassing the layer's caches.
    QVariant raw(const QString &sql) const;
};

// Runs the helper that dies in the middle of a write transaction, leaving
// a hot journal beside `path`.
void crashWhileWriting(const QString &path);
