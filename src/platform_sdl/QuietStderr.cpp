/*
 * Sends descriptor 2 to /dev/null between constructor and destructor, so that even C libraries'
 * direct writes vanish.
 */
#include "platform/QuietStderr.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

QuietStderr::QuietStderr() : saved(-1) {
    // Text buffered before this point still belongs on the real stderr.
    std::fflush(stderr);
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (sink < 0) {
        return;
    }
    saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved >= 0) {
        dup2(sink, STDERR_FILENO);
    }
    close(sink);
}

QuietStderr::~QuietStderr() {
    if (saved < 0) {
        return;
    }
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}

} // namespace platform
