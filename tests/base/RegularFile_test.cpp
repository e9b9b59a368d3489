#include "base/RegularFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "image/Jpeg.h"
#include "image/Tga.h"
#include "platform/MessageBox.h"
#include "platform/Sound.h"
#include "scene/ObjImport.h"
#include "scene/SceneReader.h"

namespace {

namespace fs = std::filesystem;

// Runs check in a child process, so that a reader blocked for ever on a FIFO fails
// the test instead of hanging it: true when the child finished in time and check
// held.
bool FinishesInTimeAndHolds(const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(check() ? 0 : 1);
    }
    for (int i = 0; i < 2500; ++i) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ADD_FAILURE() << "still blocked after 5 seconds";
    return false;
}

// One scratch folder with a file of every kind. CTest runs each test of the suite in
// a process of its own at the same time, so each process has a folder of its own
// (named by its process id: the socket's path must stay short).
class SpecialFiles : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = fs::path(BREVANTI_BINARY_DIR) / "test-output" /
              ("special-files-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "folder");
        std::ofstream(dir / "regular") << "some bytes";
        mkfifo((dir / "fifo").c_str(), 0600);
        fs::create_symlink(dir / "regular", dir / "link");
        fs::create_symlink(dir / "fifo", dir / "link-to-fifo");
        fs::create_symlink(dir / "nowhere", dir / "dangling");
        socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string socketPath = (dir / "socket").string();
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    static void TearDownTestSuite() {
        close(socketFd);
        fs::remove_all(dir);
    }
    static std::string Path(const char* name) { return (dir / name).string(); }

    static fs::path dir;
    static int socketFd;
};

fs::path SpecialFiles::dir;
int SpecialFiles::socketFd = -1;

struct KindCase {
    const char* name; // in the scratch folder, or an absolute path
    const char* problem;
};

const KindCase kKinds[] = {
    {"regular", nullptr},
    {"link", nullptr},
    {"fifo", "is a FIFO, not a regular file"},
    {"link-to-fifo", "is a FIFO, not a regular file"},
    {"folder", "is a directory, not a regular file"},
    {"socket", "is a socket, not a regular file"},
    {"/dev/null", "is a device, not a regular file"},
    {"/dev/zero", "is a device, not a regular file"},
    {"missing", "does not exist"},
    {"dangling", "does not exist"},
    {"regular/below", "does not exist"},
    {"", "does not exist"},
};

TEST_F(SpecialFiles, OnlyRegularFilesOpenAndTheRestSayWhy) {
    for (const KindCase& c : kKinds) {
        const std::string path = c.name[0] == '/' || c.name[0] == '\0' ? c.name : Path(c.name);
        SCOPED_TRACE(path);
        EXPECT_TRUE(FinishesInTimeAndHolds([&] {
            const char* problem = "unset";
            std::FILE* file = OpenRegularFile(path.c_str(), &problem);
            const bool opened = file != nullptr;
            bool readable = true;
            if (opened) {
                char bytes[16] = {};
                readable = std::fread(bytes, 1, sizeof bytes, file) == 10 &&
                           std::strcmp(bytes, "some bytes") == 0;
                std::fclose(file);
            }
            const bool saysWhy = c.problem == nullptr
                                     ? problem == nullptr
                                     : problem != nullptr && std::strcmp(problem, c.problem) == 0;
            const char* again = RegularFileProblem(path.c_str());
            const bool same = c.problem == nullptr
                                  ? again == nullptr
                                  : again != nullptr && std::strcmp(again, c.problem) == 0;
            return opened == (c.problem == nullptr) && readable && saysWhy && same;
        }));
    }
}

void QuietSink(const char*, const char*, void*) {}

// Every reader of the show's data and of the tool's inputs treats a FIFO or a folder
// as a missing file, at once.
struct ReaderCase {
    const char* name;
    std::function<bool(const char* path)> refuses; // true when the reader failed
};

const ReaderCase kReaders[] = {
    {"tga",
     [](const char* path) {
         TgaImage image;
         TgaInit(&image);
         const bool loaded = TgaLoad(path, &image);
         TgaFree(&image);
         return !loaded;
     }},
    {"jpeg",
     [](const char* path) {
         u32* pixels = nullptr;
         u16 width = 0, height = 0;
         return !JpegLoad(path, &pixels, &width, &height) && pixels == nullptr;
     }},
    {"svx",
     [](const char* path) {
         SetMessageBoxSink(QuietSink, nullptr);
         Scene* scene = new Scene();
         SceneReader reader;
         const bool loaded = reader.Load(path, &scene);
         delete scene;
         return !loaded;
     }},
    {"song",
     [](const char* path) {
         setenv("SDL_AUDIODRIVER", "dummy", 0); // a device that needs no sound card
         if (FSOUND_Init(44100, 32, 0) == 0) {
             return false;
         }
         const SongHandle song = FMUSIC_LoadSong(path);
         FSOUND_Close();
         return song == nullptr;
     }},
    {"obj",
     [](const char* path) {
         std::string text = "unchanged";
         ObjImportError error;
         return !ReadObjFile(path, text, error) && !error.message.empty() && text.empty();
     }},
};

TEST_F(SpecialFiles, EveryReaderTakesAFifoOrAFolderForAMissingFile) {
    for (const ReaderCase& reader : kReaders) {
        for (const char* kind : {"fifo", "link-to-fifo", "folder", "missing"}) {
            SCOPED_TRACE(std::string(reader.name) + " on " + kind);
            const std::string path = Path(kind);
            testing::internal::CaptureStdout();
            EXPECT_TRUE(FinishesInTimeAndHolds([&] { return reader.refuses(path.c_str()); }));
            testing::internal::GetCapturedStdout();
        }
    }
}

} // namespace
