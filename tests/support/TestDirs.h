#pragma once
#include "Paths.h"

#include <QByteArray>
#include <QTemporaryDir>

// A program folder, a database folder and a configuration folder, all
// temporary, for one test.
struct TestDirs {
    TestDirs();
    QTemporaryDir root;
    common::Paths paths;

    QString program(const QString &name) const { return paths.programFile(name); }
    QString database(const QString &name) const { return paths.databaseFile(name); }
};

void writeBytes(const QString &path, const QByteArray &bytes);
QByteArray readBytes(const QString &path);
