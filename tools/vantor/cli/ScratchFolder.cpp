#include "ScratchFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

ScratchFolder::~ScratchFolder() {
    Remove();
}

bool ScratchFolder::Make(const std::string& outputPath, std::string* problem) {
    output = outputPath;
    const std::size_t slash = output.rfind('/');
    const std::string dir = output.substr(0, slash);
    const std::string name = output.substr(slash + 1);
    const std::string path =
        dir + "/." + name + ".vantor-" + std::to_string(static_cast<long>(getpid()));
    if (mkdir(path.c_str(), 0700) != 0) {
        *problem = "cannot make '" + path + "': " + std::strerror(errno);
        return false;
    }
    folder = path;
    return true;
}

bool ScratchFolder::Finish(const std::string& name, std::string* problem) {
    if (std::rename(Path(name).c_str(), output.c_str()) != 0) {
        *problem = "cannot write '" + output + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

void ScratchFolder::Remove() {
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        folder.clear();
    }
}
