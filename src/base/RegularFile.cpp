/*
 * Opens files for reading only if they are regular, and puts each refusal into words.
 * OpenRegularFile checks the path with stat, opens it, and checks the descriptor again, since the
 * path may name something else by then. RegularFileProblem goes through the same open, so its
 * answer matches what a reader would meet.
 */
#include "base/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char* NotRegularFileProblem(unsigned mode) {
    if (S_ISDIR(mode)) {
        return "is a directory, not a regular file";
    }
    if (S_ISFIFO(mode)) {
        return "is a FIFO, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "is a device, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "is a socket, not a regular file";
    }
    return S_ISREG(mode) ? nullptr : "is not a regular file";
}

namespace {

const char* OpenProblem(int error) {
    switch (error) {
    case ENOENT:
    // ENOTDIR means that a parent in the path is not a directory, as in notes.txt/a, so the file
    // cannot exist either.
    case ENOTDIR:
        return "does not exist";
    case EACCES:
    case EPERM:
        return "cannot be read (permission denied)";
    case ELOOP:
        return "is a loop of symbolic links";
    case ENAMETOOLONG:
        return "is too long a name";
    default:
        return "cannot be opened";
    }
}

} // namespace

std::FILE* OpenRegularFile(const char* path, const char** problem) {
    const char* ignored = nullptr;
    // Binds to the caller's pointer or to a local one, so the code below can set a reason without
    // testing for null.
    const char*& why = problem != nullptr ? *problem : ignored;
    why = nullptr;
    if (path == nullptr || *path == '\0') {
        why = "does not exist";
        return nullptr;
    }
    struct stat info;
    if (stat(path, &info) != 0) {
        why = OpenProblem(errno);
        return nullptr;
    }
    if ((why = NotRegularFileProblem(info.st_mode)) != nullptr) {
        return nullptr;
    }
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = OpenProblem(errno);
        return nullptr;
    }
    if (fstat(fd, &info) != 0 || (why = NotRegularFileProblem(info.st_mode)) != nullptr) {
        // Still null when fstat itself failed, as the mode was then never examined.
        if (why == nullptr) {
            why = "cannot be opened";
        }
        close(fd);
        return nullptr;
    }
    // Reads of a regular file never wait, but the stream is handed on as an ordinary one.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) {
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        why = "cannot be opened";
        // A failed fdopen leaves the descriptor open; after success it belongs to the stream, and
        // fclose closes it.
        close(fd);
    }
    return file;
}

const char* RegularFileProblem(const char* path) {
    const char* problem = nullptr;
    std::FILE* file = OpenRegularFile(path, &problem);
    if (file != nullptr) {
        std::fclose(file);
    }
    // Null after a successful open, because OpenRegularFile clears the reason first.
    return problem;
}
