#include "platform/services/InstanceLock.h"

#include "platform/services/SystemErrors.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

InstanceLock::InstanceLock(const QString &folder, const QString &name)
    : folder_(folder), path_(QDir(folder).filePath(QStringLiteral(".%1.lock").arg(name))) {}

InstanceLock::~InstanceLock() { release(); }

InstanceLock::Attempt InstanceLock::acquire() {
    if (fd_ >= 0)
        return Attempt::Acquired;
    const QByteArray path = QFile::encodeName(path_);
    // O_CLOEXEC: a program we start must not inherit, and so keep, our lock.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
    // Made by another user of a shared folder, or in a folder we may not
    // write in: the lock is taken as well through a descriptor for reading.
    // When there is no file to read either, the first reason is the one.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        const int refused = errno;
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT)
            errno = refused;
    }
    if (fd < 0) {
        error_ = errno;
        return Attempt::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return Attempt::Held;
        error_ = err;
        return Attempt::Unavailable;
    }
    fd_ = fd;
    return Attempt::Acquired;
}

void InstanceLock::release() {
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

QString InstanceLock::unavailableMessage() const {
    return QStringLiteral("Le programme ne peut pas créer son fichier de verrouillage '%1' : %2.\n"
                          "Il a besoin de pouvoir écrire dans le dossier '%3'.")
        .arg(QDir::toNativeSeparators(path_), systemErrorText(error_),
             QDir::toNativeSeparators(folder_));
}

} // namespace platform
