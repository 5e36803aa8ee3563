/*
 * Sets the soft file size limit to `bytes` under the unchanged hard limit and ignores SIGXFSZ; the
 * destructor restores both, and no call's result is checked.
 */
#include "tests/support/FileSizeLimit.h"

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &formerAction_);
    getrlimit(RLIMIT_FSIZE, &former_);
    rlimit limit = former_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &former_);
    sigaction(SIGXFSZ, &formerAction_, nullptr);
}
