/*
 * Holds an exclusive, non-blocking flock on a hidden ".name.lock" file in the folder. The open
 * descriptor is the lock, and release or destruction drops it.
 */
#include "platform/InstanceLock.h"

#include <QDir>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

InstanceLock::InstanceLock(const QString &folder, const QString &name)
    : path_(QDir(folder).filePath(QStringLiteral(".%1.lock").arg(name))) {}

InstanceLock::~InstanceLock() { release(); }

bool InstanceLock::tryLock() {
    // A second call while holding the lock succeeds without reopening the file.
    if (fd_ >= 0)
        return true;
    // O_CLOEXEC: a program we start must not inherit, and so keep, our lock.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
    if (fd < 0)
        return false;
    // When the lock is taken, the new descriptor is closed so it does not leak.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void InstanceLock::release() {
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace platform
