#include "runtime/DataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace {

// The files the parts and the driver open, relative to the folder above data/.
constexpr const char* kShowFiles[] = {
    "data/qz_anoth.it", "data/Font.fnt", "data/cube_map.tga", "data/logo.tga",
    "data/bump.tga",    "data/dna.svx",  "data/cubo.svx",
};

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A data/ folder holds the show's files when any of them is in it: a folder with
// some files missing still plays, without those pieces.
bool HoldsShowFiles(const std::string& folder) {
    for (const char* file : kShowFiles) {
        struct stat info;
        if (stat((folder + "/" + file).c_str(), &info) == 0) {
            return true;
        }
    }
    return false;
}

std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return {};
    }
    path[length] = '\0';
    std::string folder(path);
    const std::size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

DataFolder UseShowDataFolder(std::string* where) {
    where->clear();
    if (IsFolder("data")) {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) != nullptr) {
            *where = cwd;
        }
        return DataFolder::WorkingDirectory;
    }
    const std::string program = ProgramFolder();
    if (program.empty()) {
        return DataFolder::Missing;
    }
    const struct {
        std::string folder;
        DataFolder kind;
    } candidates[] = {
        {program, DataFolder::BesideProgram},
        {program + "/../share/brevanti", DataFolder::Installed},
    };
    for (const auto& candidate : candidates) {
        if (HoldsShowFiles(candidate.folder) && chdir(candidate.folder.c_str()) == 0) {
            char cwd[PATH_MAX];
            *where = getcwd(cwd, sizeof cwd) != nullptr ? cwd : candidate.folder;
            return candidate.kind;
        }
    }
    return DataFolder::Missing;
}
