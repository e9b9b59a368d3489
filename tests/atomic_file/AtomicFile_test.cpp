// Files written whole or not at all: every failure leaves the old file as it was
// and no temporary file behind.
#include "atomic_file/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Long enough and unlike anything the writers put out, so a truncated, partly overwritten or
// replaced file cannot compare equal to it.
const std::string kOld = "the old file, which must survive\n";

class Folder {
public:
    Folder() {
        std::string name = (fs::temp_directory_path() / "atomic_file_XXXXXX").string();
        // mkdtemp fills in the six X's inside the buffer it is given, which is why name is a
        // writable local. The pointer it returns points into name, so path takes its own copy
        // before name goes away.
        path = mkdtemp(name.data());
    }
    ~Folder() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    // Everything in the folder, hidden files included.
    std::vector<std::string> Names() const { return NamesIn(path); }
    static std::vector<std::string> NamesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives its entries in no set order; sorted, two listings can be
        // compared with ==.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string path;
};

void Put(const std::string& path, const std::string& bytes) {
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the caller's next step.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    // Drops the file type and keeps the permissions with the setuid, setgid and sticky bits.
    return info.st_mode & 07777;
}

bool Writes(std::FILE* file, const std::string& bytes) {
    // True means that stdio took all the bytes; they may still be in its buffer, so a full disk or
    // a size limit can show only at a later flush.
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// The file size limit of a shell's `ulimit -f`, for this process, while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old);
        // Starting from the old limits keeps the hard one as it was. Only the soft limit drops,
        // which the destructor may raise again without privileges.
        rlimit limit = old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }

private:
    rlimit old{};
};

// One way for a write to fail: arrange runs first, then write is handed to WriteFileAtomically
// under fileSizeLimit, and the reason reported must contain problem.
struct Fault {
    const char* name;
    // Makes the fault around the old file at out.
    std::function<void(const std::string& out)> arrange;
    std::function<bool(std::FILE*)> write;
    const char* problem; // what the reason says
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

bool WritesNew(std::FILE* file) {
    return Writes(file, "new");
}

void NoChange(const std::string&) {}

std::vector<Fault> Faults() {
    return {
        {"WriterFails", NoChange, [](std::FILE* file) { return Writes(file, "half") && false; },
         "writing failed"},
        {"FileSizeLimit", NoChange,
         [](std::FILE* file) {
             // 65536 bytes against a limit of 4096, flushed here so that the failure comes while
             // the writer still runs.
             return Writes(file, std::string(64 * 1024, 'x')) && std::fflush(file) == 0;
         },
         "File too large", 4096},
        // Still in the stream's buffer when the writer returns: the limit is met by
        // the flush of the commit.
        {"FileSizeLimitMetAtTheCommit", NoChange,
         [](std::FILE* file) { return Writes(file, std::string(1000, 'y')); }, "File too large",
         16},
        {"FolderMissing",
         [](const std::string& out) { fs::remove_all(fs::path(out).parent_path()); }, WritesNew,
         "No such file or directory"},
        {"PathIsADirectory",
         [](const std::string& out) {
             fs::remove(out);
             fs::create_directory(out);
         },
         WritesNew, "is a directory"},
        {"PathIsAFifo",
         [](const std::string& out) {
             fs::remove(out);
             // Opening a FIFO for writing waits for a reader, and there is none: a write that
             // simply opened this path would hang.
             mkfifo(out.c_str(), 0644);
         },
         WritesNew, "is a FIFO"},
    };
}

class AtomicFileFault : public testing::TestWithParam<Fault> {};

TEST_P(AtomicFileFault, LeavesTheOldFileAndNoTemporaryFile) {
    const Fault& fault = GetParam();
    Folder folder;
    // The file sits one level down so that a fault can remove its whole folder while the outer one
    // remains to be listed.
    fs::create_directory(folder / "sub");
    const std::string out = folder / "sub/out.bin";
    Put(out, kOld);
    fault.arrange(out);
    // Listed after the fault is arranged, since arranging may itself remove sub: the list is then
    // empty, otherwise it holds just "sub".
    const std::vector<std::string> before = folder.Names();
    const bool wasRegular = fs::is_regular_file(out);

    std::string problem;
    bool written = false;
    {
        // The limit holds for the whole process, so it ends with this block, before the checks
        // below may print to a log file.
        FileSizeLimit limit(fault.fileSizeLimit);
        written = WriteFileAtomically(out, fault.write, &problem);
    }
    EXPECT_FALSE(written);
    EXPECT_NE(problem.find(fault.problem), std::string::npos) << problem;
    EXPECT_EQ(folder.Names(), before);
    if (fs::exists(folder / "sub")) {
        EXPECT_EQ(Folder::NamesIn(folder / "sub"), std::vector<std::string>{"out.bin"});
    }
    if (wasRegular) {
        EXPECT_EQ(Get(out), kOld);
    }
    // The signal a file size limit raises is the program's own again.
    struct sigaction action {};
    // With no new action given, this only reads the current one. SIGXFSZ ends a process by
    // default, so the write has to hold it off while it runs and put the default back afterwards.
    sigaction(SIGXFSZ, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Faults, AtomicFileFault, testing::ValuesIn(Faults()),
                         [](const testing::TestParamInfo<Fault>& info) { return info.param.name; });

TEST(AtomicFile, ANewFileHasTheModeOfANewFileAndTheOldModeIsKept) {
    Folder folder;
    // A new file asks for 0666, and 0666 without the bits of 027 is 0640. The mask belongs to the
    // process, so it is put back below.
    const mode_t mask = umask(027);
    EXPECT_TRUE(
        WriteFileAtomically(folder / "new.bin", [](std::FILE* f) { return Writes(f, "a"); }));
    EXPECT_EQ(ModeOf(folder / "new.bin"), mode_t(0640));
    EXPECT_EQ(Get(folder / "new.bin"), "a");

    Put(folder / "old.bin", kOld);
    // A mode that the mask would not let through: 0604 without the bits of 027 is 0600. It
    // survives only if the write sets the old mode explicitly.
    chmod((folder / "old.bin").c_str(), 0604);
    EXPECT_TRUE(
        WriteFileAtomically(folder / "old.bin", [](std::FILE* f) { return Writes(f, "b"); }));
    umask(mask);
    EXPECT_EQ(ModeOf(folder / "old.bin"), mode_t(0604));
    EXPECT_EQ(Get(folder / "old.bin"), "b");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"new.bin", "old.bin"}));
}

TEST(AtomicFile, ALinkStaysALinkAndTheFileItNamesIsReplaced) {
    Folder folder;
    fs::create_directory(folder / "real");
    Put(folder / "real/file.bin", kOld);
    // Link and target lie in different folders, so replacing the link itself would show as a plain
    // link.bin and an unchanged real/file.bin.
    fs::create_symlink(folder / "real/file.bin", folder / "link.bin");
    EXPECT_TRUE(
        WriteFileAtomically(folder / "link.bin", [](std::FILE* f) { return Writes(f, "c"); }));
    EXPECT_TRUE(fs::is_symlink(folder / "link.bin"));
    EXPECT_EQ(Get(folder / "real/file.bin"), "c");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"link.bin", "real"}));
}

TEST(AtomicFile, WritersByNameAndReadingBackBeforeTheCommit) {
    Folder folder;
    const std::string out = folder / "out.bin";
    Put(out, kOld);
    EXPECT_TRUE(WriteFileAtomicallyByName(out, [](const std::string& name) {
        Put(name, "by name");
        return true;
    }));
    EXPECT_EQ(Get(out), "by name");
    std::string problem;
    EXPECT_FALSE(WriteFileAtomicallyByName(
        out,
        [](const std::string& name) {
            Put(name, "half");
            return false;
        },
        &problem));
    EXPECT_EQ(Get(out), "by name");

    // What a command that checks its file before it replaces the old one does.
    AtomicFile file(out);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(Writes(file.Stream(), "checked"));
    // Without the flush the bytes could still be in the stream's buffer, and reading the temporary
    // file through another stream would miss them.
    ASSERT_TRUE(file.Flush());
    EXPECT_EQ(Get(file.TemporaryPath()), "checked");
    EXPECT_EQ(Get(out), "by name");
    file.Discard();
    EXPECT_EQ(Get(out), "by name");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
    // A discarded file can be opened again; the second round starts from nothing and ends in a
    // commit.
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(Writes(file.Stream(), "checked"));
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(Get(out), "checked");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
}

TEST(AtomicFile, DroppedWithoutCommitLeavesNothing) {
    Folder folder;
    {
        // The inner block ends the object's life before the folder is listed, so its destructor
        // has to do the cleaning up.
        AtomicFile file(folder / "out.bin");
        ASSERT_TRUE(file.Open());
        Writes(file.Stream(), "never");
    }
    EXPECT_TRUE(folder.Names().empty());
}

TEST(IsSameFile, ByDeviceAndInodeWhateverThePathsSay) {
    Folder folder;
    Put(folder / "a", "a");
    // Same bytes as a, so comparing contents would wrongly call the two the same file.
    Put(folder / "b", "a");
    fs::create_hard_link(folder / "a", folder / "hard");
    fs::create_symlink(folder / "a", folder / "soft");
    EXPECT_TRUE(IsSameFile(folder / "a", folder / "a"));
    EXPECT_TRUE(IsSameFile(folder / "a", folder.path + "/../" +
                                             fs::path(folder.path).filename().string() + "/a"));
    EXPECT_TRUE(IsSameFile(folder / "a", folder / "hard"));
    EXPECT_TRUE(IsSameFile(folder / "soft", folder / "a"));
    EXPECT_FALSE(IsSameFile(folder / "a", folder / "b"));
    EXPECT_FALSE(IsSameFile(folder / "a", folder / "missing"));
    // A missing file has no device and inode to compare, so it is not even the same as itself.
    EXPECT_FALSE(IsSameFile(folder / "missing", folder / "missing"));
}

} // namespace
