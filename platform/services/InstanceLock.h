#pragma once
#include <QString>

namespace platform {

// One running instance per program folder. The lock is the kernel's lock on a
// small file, so a crashed instance releases it with its process.
class InstanceLock {
public:
    InstanceLock(const QString &folder, const QString &name);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    enum class Attempt {
        Acquired,
        Held,        // another instance holds it
        Unavailable, // the lock file cannot be created or opened: nothing is known of other instances
    };
    Attempt acquire();
    bool tryLock() { return acquire() == Attempt::Acquired; }
    void release(); // before starting a program that takes the same lock
    bool held() const { return fd_ >= 0; }

    // After Unavailable: what failed and the folder the program must be
    // able to write in, in French.
    QString unavailableMessage() const;

private:
    QString folder_;
    QString path_;
    int fd_ = -1;
    int error_ = 0; // errno of the last failure to open the file
};

} // namespace platform
