/*
 * Tests a path in three steps, stat, file type and a trial open, and returns the reason from the
 * first that fails.
 */
#include "FileProblems.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/RegularFile.h"

std::string ReadProblem(const std::string& path) {
    struct stat status;
    // stat follows symbolic links, so a link is judged by what it points to.
    if (stat(path.c_str(), &status) != 0) {
        return std::strerror(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        const char* kind = RegularFileProblem(path.c_str());
        return std::string("it ") + (kind != nullptr ? kind : "is not a regular file");
    }
    // A regular file: opening it cannot block.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::strerror(errno);
    }
    std::fclose(file);
    return {};
}
