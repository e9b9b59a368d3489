#pragma once

#include <cstdio>
#include <functional>
#include <string>

// A file written whole or not at all. The bytes go to a temporary file in the
// folder of the path (".NAME.XXXXXX", so that the rename stays on one file
// system); Commit flushes, syncs and closes it, checking each step, and renames
// it over the path. Until then a file already at the path is untouched, and a
// failure, or an AtomicFile dropped without Commit, removes the temporary file.
//
// The new file gets the permissions of the file it replaces, or those of a new
// file (0666 less the umask). A symbolic link at the path is followed: the file
// it names is replaced. A path naming something other than a regular file (a
// directory, a FIFO, a device) is refused before anything is made.
//
// While an AtomicFile is open, SIGXFSZ is ignored, so that a file size limit
// makes the write fail with EFBIG (reported, the temporary file removed)
// instead of killing the program in the middle of it.
class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Makes the temporary file; false when it cannot be made.
    bool Open();
    // The open temporary file, for writers over a stream. Null before Open.
    std::FILE* Stream() const { return stream; }
    // Its name, for writers that open the file by name themselves (they must close
    // it before Commit) and for reading back what was written.
    const std::string& TemporaryPath() const { return temporary; }
    // Flushes what the stream holds, so that the file can be read back by name.
    bool Flush();
    // Makes the written bytes the file at the path; false (and the temporary file
    // removed, the old file untouched) when any step fails.
    bool Commit();
    // Drops what was written.
    void Discard();

    // Why the last step failed, e.g. "cannot write: No space left on device";
    // empty when nothing failed.
    const std::string& Problem() const { return problem; }

private:
    bool Fail(const char* step, int error);
    void RestoreFileSizeSignal();

    std::string path;      // as given
    std::string target;    // the file replaced: path, or what a link at it names
    std::string temporary; // empty until Open has made it
    std::FILE* stream = nullptr;
    std::string problem;
    bool signalSaved = false;
    void (*oldFileSizeHandler)(int) = nullptr;
};

// The file at path made by write(stream) (true: all written). Returns true only
// when the file is whole on disk under its name; otherwise the old file is left as
// it was and problem, when given, says why.
bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write,
                         std::string* problem = nullptr);

// The same for writers that open a file by name themselves: write(name) writes
// and closes the file called name.
bool WriteFileAtomicallyByName(const std::string& path,
                               const std::function<bool(const std::string& name)>& write,
                               std::string* problem = nullptr);

// True when both paths name one existing file (the same device and inode, links
// followed): an output that would replace one of its own inputs.
bool IsSameFile(const std::string& a, const std::string& b);
