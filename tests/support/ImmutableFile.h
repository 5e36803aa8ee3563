#pragma once
#include <QString>

// A file or folder that nobody, root included, can write, replace, rename or
// remove, nor create anything in, for as long as this lives: its immutable
// flag. A test fails where the flag cannot be set.
class ImmutableFile {
public:
    explicit ImmutableFile(const QString &path);
    ~ImmutableFile();
    ImmutableFile(const ImmutableFile &) = delete;
    ImmutableFile &operator=(const ImmutableFile &) = delete;

private:
    bool set(bool on) const;
    QString path_;
};
