/*
 * Sets the soft RLIMIT_FSIZE to `bytes`, keeps the hard limit, and ignores SIGXFSZ; the destructor
 * puts the former limit back first and then the former signal action.
 */
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

FullDisk::FullDisk(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &signalBefore_);
    getrlimit(RLIMIT_FSIZE, &before_);
    const rlimit limit{bytes, before_.rlim_max};
    // This fails, for instance, when `bytes` exceeds a hard limit the process may not raise; the
    // test is marked failed and goes on without any limit.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        ADD_FAILURE() << "the file size limit cannot be set";
}

FullDisk::~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &before_);
    sigaction(SIGXFSZ, &signalBefore_, nullptr);
}
