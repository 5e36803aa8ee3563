/*
 * Takes write permission away from the folder and probes whether a file can still be created
 * there; where it can, it adds the immutable flag as well. The destructor undoes both.
 */
#include "tests/support/ReadOnlyFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

ReadOnlyFolder::ReadOnlyFolder(const QString &path) : path_(path) {
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner);
    if (writable())
        immutable_.emplace(path_);
    if (writable())
        ADD_FAILURE() << path.toStdString() << " cannot be made read-only";
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // The flag is cleared first, because an immutable folder's permissions cannot be changed.
    immutable_.reset();
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool ReadOnlyFolder::writable() const {
    // A .probe file is created and removed at once; if the open succeeds, the folder still accepts
    // new entries.
    QFile probe(QDir(path_).filePath(QStringLiteral(".probe")));
    const bool ok = probe.open(QIODevice::WriteOnly);
    if (ok)
        probe.remove();
    return ok;
}
