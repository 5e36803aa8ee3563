#pragma once
#include <csignal>
#include <sys/resource.h>

// Every write that would make a file larger than `bytes` fails, as on a full
// disk, for every user (root included), for as long as this lives: the
// process's file size limit, with SIGXFSZ ignored so that the write returns
// its error (EFBIG) instead of ending the test. Files already larger keep
// their size; the limit and the signal are given back at the end.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes = 0);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    rlimit before_{};
    struct sigaction signalBefore_{};
};
