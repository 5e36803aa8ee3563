#pragma once
#include "tests/support/ImmutableFile.h"

#include <QString>
#include <optional>

// A folder in which nothing can be created, removed or renamed for as long as
// this lives: its write permission taken away and, where that does not bind
// (root), the folder made immutable. Everything is given back at the end; a
// test fails where neither binds.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

private:
    bool writable() const;
    QString path_;
    std::optional<ImmutableFile> immutable_;
};
