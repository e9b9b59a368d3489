/*
 * Vets the path of a capture's output before the run and moves the finished file there afterwards.
 * The early checks open and drop the same atomic writer that later does the replacing, and compare
 * the path with the files the run reads. A problem comes back as text, and an empty string means
 * there is none.
 */
#include "CaptureOutputs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "atomic_file/AtomicFile.h"

std::string OutputFileProblem(const std::string& path) {
    AtomicFile probe(path);
    if (!probe.Open()) {
        return "cannot write '" + path + "': " + probe.Problem();
    }
    probe.Discard();
    return {};
}

std::vector<std::string> CaptureInputs(const std::string& dataFolder) {
    std::vector<std::string> inputs;
    if (!dataFolder.empty()) {
        const std::string data = dataFolder + "/data";
        if (DIR* folder = opendir(data.c_str())) {
            while (const dirent* entry = readdir(folder)) {
                const std::string path = data + "/" + entry->d_name;
                // stat follows links, so a link to a regular file counts as an input too; the
                // entries "." and ".." are directories and drop out here.
                struct stat info {};
                if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
                    inputs.push_back(path);
                }
            }
            closedir(folder);
        }
    }
    char self[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the length it returns. On
    // failure that is -1 and the program is left off the list.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        inputs.emplace_back(self, std::size_t(length));
    }
    return inputs;
}

std::string RunInputProblem(const std::string& out, const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        if (IsSameFile(input, out)) {
            // The last "/data/" counts: "/home/data/show/data/a.it" is reported as "data/a.it".
            const std::size_t data = input.rfind("/data/");
            const std::string what = data != std::string::npos
                                         ? "the show's own " + input.substr(data + 1)
                                         : "the program itself";
            return "'" + out + "' is " + what + ", which the capture reads; write to another file";
        }
    }
    return {};
}

std::string OutputTarget(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // Given nullptr, realpath allocates the result, which has to be freed here. It fails for a
        // link that leads nowhere, and then path itself is returned.
        if (char* real = realpath(path.c_str(), nullptr)) {
            std::string target = real;
            std::free(real);
            return target;
        }
    }
    return path;
}

bool PlaceOutput(const std::string& made, const std::string& out, std::string* problem) {
    // The file made by ffmpeg or the WAV writer takes the place of the writer's
    // temporary file, with the permissions the writer gave that one.
    const bool placed = WriteFileAtomicallyByName(
        out,
        [&](const std::string& name) {
            // The mode is read before the rename, which replaces the temporary file and its
            // permissions with those of made.
            struct stat info {};
            if (stat(name.c_str(), &info) != 0) {
                return false;
            }
            const int fd = open(made.c_str(), O_RDONLY | O_CLOEXEC);
            // The contents reach the disk before the rename, so the name never stands for data not
            // yet written.
            const bool synced = fd >= 0 && fsync(fd) == 0;
            if (fd >= 0) {
                close(fd);
            }
            return synced && std::rename(made.c_str(), name.c_str()) == 0 &&
                   chmod(name.c_str(), info.st_mode & 07777) == 0;
        },
        problem);
    if (!placed && problem != nullptr) {
        *problem = "cannot write '" + out + "': " + *problem;
    }
    return placed;
}
