/*
 * Makes, names and removes a folder that belongs to one process, whose PID is part of its name.
 * Make first clears the folders of ended processes for the same output, then creates its own; the
 * destructor calls Remove, so the folder goes on every normal way out of the owner's scope.
 */
#include "ScratchFolder.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// DIR/.NAME.vantor-PID folders whose PID runs no more. A PID in use again by
// another program keeps its folder: only a folder's own process can be known
// to be gone.
void RemoveLeftOvers(const std::string& dir, const std::string& name) {
    const std::string prefix = "." + name + ".vantor-";
    DIR* folder = opendir(dir.c_str());
    if (folder == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(folder)) {
        const std::string entryName = entry->d_name;
        // At most nine digits may follow the prefix, so the number fits both stol and pid_t.
        if (entryName.compare(0, prefix.size(), prefix) != 0 || entryName.size() == prefix.size() ||
            entryName.size() > prefix.size() + 9 ||
            entryName.find_first_not_of("0123456789", prefix.size()) != std::string::npos) {
            continue;
        }
        const long pid = std::stol(entryName.substr(prefix.size()));
        struct stat info {};
        const std::string path = dir + "/" + entryName;
        // Signal 0 only probes: ESRCH means no such process, while a refusal (EPERM) means it
        // still runs. lstat does not follow a symbolic link, so a link of that name is left alone.
        if (pid > 0 && kill(pid_t(pid), 0) != 0 && errno == ESRCH &&
            lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    closedir(folder);
}

} // namespace

ScratchFolder::~ScratchFolder() {
    Remove();
}

bool ScratchFolder::Make(const std::string& outputPath, std::string* problem) {
    output = outputPath;
    const std::size_t slash = output.rfind('/');
    const std::string dir = output.substr(0, slash);
    const std::string name = output.substr(slash + 1);
    RemoveLeftOvers(dir.empty() ? "/" : dir, name);
    // "/tmp/show.mp4" in process 42 gives "/tmp/.show.mp4.vantor-42".
    const std::string path =
        dir + "/." + name + ".vantor-" + std::to_string(static_cast<long>(getpid()));
    if (mkdir(path.c_str(), 0700) != 0) {
        *problem = "cannot make '" + path + "': " + std::strerror(errno);
        return false;
    }
    // Set only once mkdir has succeeded, so Remove never deletes a folder that was already there.
    folder = path;
    return true;
}

void ScratchFolder::Remove() {
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        folder.clear();
    }
}
