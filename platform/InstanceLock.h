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

    bool tryLock(); // false when another instance holds it
    void release(); // before starting a program that takes the same lock
    bool held() const { return fd_ >= 0; }

private:
    QString path_;
    int fd_ = -1;
};

} // namespace platform
