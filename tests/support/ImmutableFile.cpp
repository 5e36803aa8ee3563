/*
 * Sets and clears a file's or folder's immutable attribute through the Linux inode flag ioctls. A
 * failure to set it is reported to the running test, and the destructor clears it without
 * checking.
 */
#include "tests/support/ImmutableFile.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

ImmutableFile::ImmutableFile(const QString &path) : path_(path) {
    if (!set(true))
        ADD_FAILURE() << "the immutable flag cannot be set on " << path.toStdString();
}

ImmutableFile::~ImmutableFile() { set(false); }

bool ImmutableFile::set(bool on) const {
    // A read-only descriptor is enough for the flag ioctls, and it opens folders as well as files.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Only the immutable bit changes; every other flag is written back as it was read.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}
