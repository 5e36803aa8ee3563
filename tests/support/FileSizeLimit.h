#pragma once
// A full disk that binds for every user, root included: while this lives, no
// write of this process goes past `bytes` into any file (the write fails
// with EFBIG, SIGXFSZ being ignored). The former limit and signal action
// come back at the end.
#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit former_{};
    struct sigaction formerAction_{};
};
