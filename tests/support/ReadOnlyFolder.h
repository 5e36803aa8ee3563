#pragma once
#include <QString>

// A folder in which nothing can be created, removed or renamed for as long as
// this lives: its write permission taken away and, where that does not bind
// (root), the folder made immutable. Everything is given back at the end.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // Whether a file can still be made there (then the test cannot run here).
    bool writable() const;

private:
    void setImmutable(bool on);
    QString path_;
};
