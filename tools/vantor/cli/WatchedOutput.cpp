/*
 * Puts a custom stdio stream before the target: what is written to it reaches the write callback,
 * which forwards and flushes it at once and records the first errno. Finish pushes out what is
 * still buffered and reports that errno. The stream holds a pointer to this object, so the object
 * must stay where it is.
 */
#include "WatchedOutput.h"

#include <sys/types.h>

#include <cerrno>

WatchedOutput::WatchedOutput(std::FILE* out) : target(out) {
    cookie_io_functions_t functions{};
    functions.write = [](void* cookie, const char* bytes, std::size_t size) -> ssize_t {
        auto* watched = static_cast<WatchedOutput*>(cookie);
        errno = 0;
        if (std::fwrite(bytes, 1, size, watched->target) != size ||
            std::fflush(watched->target) != 0) {
            if (watched->failure == 0) {
                watched->failure = errno != 0 ? errno : EIO;
            }
            return 0; // a cookie's write says it failed by writing nothing, never below 0
        }
        return ssize_t(size);
    };
    stream = fopencookie(this, "w", functions);
}

WatchedOutput::~WatchedOutput() {
    Finish();
    if (stream != nullptr) {
        std::fclose(stream);
    }
}

int WatchedOutput::Finish() {
    errno = 0;
    if (stream != nullptr && std::fflush(stream) != 0 && failure == 0) {
        failure = errno != 0 ? errno : EIO;
    }
    // This also catches failures when no stream could be made and callers wrote straight to the
    // target.
    if (failure == 0 && (std::fflush(target) != 0 || std::ferror(target) != 0)) {
        failure = errno != 0 ? errno : EIO;
    }
    return failure;
}
