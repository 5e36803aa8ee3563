/*
 * Creates prog, base and config folders under one temporary root and points the paths at them; the
 * helpers write and read whole files.
 */
#include "TestDirs.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TestDirs::TestDirs() {
    QDir r(root.path());
    r.mkpath(QStringLiteral("prog"));
    r.mkpath(QStringLiteral("base"));
    r.mkpath(QStringLiteral("config"));
    paths.programDir = r.filePath(QStringLiteral("prog"));
    paths.databaseDir = r.filePath(QStringLiteral("base"));
    paths.configHome = r.filePath(QStringLiteral("config"));
}

void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // WriteOnly replaces any earlier content; a failed open fails the test and returns without
    // writing.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray readBytes(const QString &path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
