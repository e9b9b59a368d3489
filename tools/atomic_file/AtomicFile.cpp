/*
 * Writes a file by way of a temporary one beside it, then renames that over the target. Open
 * settles the target and makes the temporary file, the caller fills it through the stream or by
 * name, and Commit flushes, syncs, closes and renames in that order. A step that fails once the
 * temporary file exists goes through Fail, which records the reason and calls Discard to clean up.
 * The two write functions near the end wrap this sequence round a callback and need no other
 * calls.
 */
#include "atomic_file/AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "base/RegularFile.h"

namespace {

// The permissions open(2) would give a new file.
mode_t NewFileMode() {
    // umask can be read only by setting it, so it is set to 0 and put straight back. With a umask
    // of 022 the result is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // A slash at position 0 means the root folder: "/name" gives "/", where substr would give an
    // empty string.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// target copies the member path, not the emptied parameter, which works because path is declared
// before target.
AtomicFile::AtomicFile(std::string pathName) : path(std::move(pathName)), target(path) {}

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::Open() {
    Discard();
    problem.clear();
    target = path;
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // Replace the file the link names, not the link.
        if (char* real = realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    mode_t mode = 0;
    if (stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            problem = NotRegularFileProblem(info.st_mode);
            return false;
        }
        // As when it was written in place: a file we may not write is not replaced.
        if (access(target.c_str(), W_OK) != 0) {
            return Fail("cannot write to it", errno);
        }
        // Keeps the permission, setuid, setgid and sticky bits and drops the file type.
        mode = info.st_mode & 07777;
    } else if (errno == ENOENT) {
        mode = NewFileMode();
    } else {
        return Fail("cannot look at it", errno);
    }

    // From here on every failure must reach Discard, which puts this handler back; the returns
    // above leave the signal untouched.
    oldFileSizeHandler = std::signal(SIGXFSZ, SIG_IGN);
    signalSaved = true;
    const std::string folder = FolderOf(target);
    const std::size_t slash = target.find_last_of('/');
    const std::string prefix = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // For "a/b.txt" the pattern is "a/.b.txt.XXXXXX"; mkostemp overwrites the X's in place, so
    // name then holds the real name.
    std::string name = prefix + "." + NameOf(target) + ".XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        // A folder that is not there says so as plainly as an open of the file would.
        const int error = errno;
        return error == ENOENT || error == ENOTDIR
                   ? Fail(std::strerror(error), 0)
                   : Fail(("cannot make a temporary file in '" + folder + "'").c_str(), error);
    }
    // Recorded before the next steps, so that Discard can remove the file if one of them fails.
    temporary = name;
    if (fchmod(fd, mode) != 0) {
        // close may change errno, so it is saved first. Discard cannot close fd while stream is
        // still null.
        const int error = errno;
        close(fd);
        return Fail("cannot set the permissions of the temporary file", error);
    }
    stream = fdopen(fd, "wb");
    if (stream == nullptr) {
        const int error = errno;
        close(fd);
        return Fail("cannot open the temporary file", error);
    }
    return true;
}

bool AtomicFile::Flush() {
    if (stream == nullptr) {
        return Fail("nothing is open", 0);
    }
    // ferror catches a write that failed earlier, which a flush with nothing left to write would
    // not report.
    if (std::fflush(stream) != 0 || std::ferror(stream) != 0) {
        return Fail("writing failed", errno);
    }
    return true;
}

bool AtomicFile::Commit() {
    if (!Flush()) {
        return false;
    }
    // The bytes must be on disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (fsync(fileno(stream)) != 0) {
        return Fail("syncing failed", errno);
    }
    const int closed = std::fclose(stream);
    // A stream is gone after fclose even if that failed; left set, Discard would close it a second
    // time.
    stream = nullptr;
    if (closed != 0) {
        return Fail("closing failed", errno);
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        return Fail("cannot replace it", errno);
    }
    temporary.clear();
    // The new name is in place; syncing the folder only makes it last a power cut.
    const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    RestoreFileSizeSignal();
    return true;
}

// Each step checks its own state, so repeated calls do nothing more, as when the destructor runs
// after Commit.
void AtomicFile::Discard() {
    if (stream != nullptr) {
        std::fclose(stream);
        stream = nullptr;
    }
    if (!temporary.empty()) {
        unlink(temporary.c_str());
        temporary.clear();
    }
    RestoreFileSizeSignal();
}

bool AtomicFile::Fail(const char* step, int error) {
    problem = step;
    if (error != 0) {
        problem += ": ";
        problem += std::strerror(error);
    }
    Discard();
    return false;
}

void AtomicFile::RestoreFileSizeSignal() {
    if (signalSaved) {
        std::signal(SIGXFSZ, oldFileSizeHandler);
        signalSaved = false;
    }
}

namespace {

// A writer that failed may have printed its own message after the failing write,
// which can leave ENOTTY or the like in errno; only the errors of a write name
// the cause.
bool IsWriteError(int error) {
    return error == EFBIG || error == ENOSPC || error == EDQUOT || error == EIO || error == EROFS;
}

// Commits what a writer wrote, or drops it when the writer failed.
bool Finish(AtomicFile& file, bool written, int error, std::string* problem) {
    if (!written) {
        if (problem != nullptr) {
            *problem = "writing failed";
            if (IsWriteError(error)) {
                *problem += ": ";
                *problem += std::strerror(error);
            }
        }
        file.Discard();
        return false;
    }
    if (!file.Commit()) {
        if (problem != nullptr) {
            *problem = file.Problem();
        }
        return false;
    }
    return true;
}

} // namespace

bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write,
                         std::string* problem) {
    AtomicFile file(path);
    if (!file.Open()) {
        if (problem != nullptr) {
            *problem = file.Problem();
        }
        return false;
    }
    // Cleared so that an errno left over from Open is not reported as the cause of a failed write.
    errno = 0;
    const bool written = write(file.Stream());
    return Finish(file, written, errno, problem);
}

bool WriteFileAtomicallyByName(const std::string& path,
                               const std::function<bool(const std::string& name)>& write,
                               std::string* problem) {
    AtomicFile file(path);
    if (!file.Open()) {
        if (problem != nullptr) {
            *problem = file.Problem();
        }
        return false;
    }
    errno = 0;
    // The stream stays open but unused here. Commit's fsync on it covers the writer's bytes as
    // long as the writer opens the existing file instead of putting another in its place.
    const bool written = write(file.TemporaryPath());
    return Finish(file, written, errno, problem);
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat first;
    struct stat second;
    // Inode numbers are unique only within one device, so both are compared. A path that cannot be
    // looked at gives false.
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
