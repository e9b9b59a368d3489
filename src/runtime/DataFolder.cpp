/*
 * Tries the working directory first, then folders derived from the running executable's path, and
 * moves the process into the first that qualifies. The search and the message about a failed one
 * share the same helpers, so the text names the folders tried. A failed search leaves the working
 * directory unchanged, so the message can be built after it.
 */
#include "runtime/DataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <vector>

namespace {

// The files the parts and the show open, relative to the folder above data/.
constexpr const char* kShowFiles[] = {
    "data/qz_anoth.it", "data/Font.fnt", "data/cube_map.tga", "data/logo.tga",
    "data/bump.tga",    "data/dna.svx",  "data/cubo.svx",
};

} // namespace

const std::vector<std::string>& ShowDataFiles() {
    static const std::vector<std::string> files(std::begin(kShowFiles), std::end(kShowFiles));
    return files;
}

namespace {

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
    // readlink adds no terminator; the byte held back leaves room for the one written below.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return {};
    }
    path[length] = '\0';
    std::string folder(path);
    const std::size_t slash = folder.rfind('/');
    // "/opt/bin/show" gives "/opt/bin"; "/show" gives "/", because an empty result means the
    // folder is unknown.
    return slash == std::string::npos ? std::string() : folder.substr(0, slash == 0 ? 1 : slash);
}

std::string WorkingDirectory() {
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) : std::string(".");
}

struct Candidate {
    std::string folder;
    DataFolder kind;
};

// The folders after the working directory, in the order they are tried.
std::vector<Candidate> ProgramCandidates() {
    const std::string program = ProgramFolder();
    if (program.empty()) {
        return {};
    }
    // Normalising is textual: "/opt/bin/../share/brevanti" becomes "/opt/share/brevanti", whether
    // or not it exists.
    return {
        {program, DataFolder::BesideProgram},
        {std::filesystem::path(program + "/../share/brevanti").lexically_normal().string(),
         DataFolder::Installed},
    };
}

} // namespace

std::string DataFoldersLookedIn() {
    std::vector<std::string> folders{WorkingDirectory()};
    for (const Candidate& candidate : ProgramCandidates()) {
        // A program started from its own folder would otherwise see that folder named twice.
        if (std::find(folders.begin(), folders.end(), candidate.folder) == folders.end()) {
            folders.push_back(candidate.folder);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i > 0) {
            // Two folders read "A or B", three "A, B or C".
            text += i + 1 == folders.size() ? " or " : ", ";
        }
        text += folders[i];
    }
    return text;
}

std::string MissingDataMessage() {
    return "no data/ folder with the show's files in " + DataFoldersLookedIn() +
           "; the show runs without them";
}

DataFolder UseShowDataFolder(std::string* where) {
    where->clear();
    // A data/ folder here wins even when empty; the candidates below must hold at least one of the
    // files.
    if (IsFolder("data")) {
        *where = WorkingDirectory();
        return DataFolder::WorkingDirectory;
    }
    for (const Candidate& candidate : ProgramCandidates()) {
        // A folder that cannot be entered is passed over, and the next one is tried.
        if (HoldsShowFiles(candidate.folder) && chdir(candidate.folder.c_str()) == 0) {
            char cwd[PATH_MAX];
            *where = getcwd(cwd, sizeof cwd) != nullptr ? cwd : candidate.folder;
            return candidate.kind;
        }
    }
    return DataFolder::Missing;
}
