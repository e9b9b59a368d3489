#include "PngOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// A failed write stays in the output stream, which the tool checks for every command
// once it is done. Small pieces go through the stream's buffer, so that what failed
// is still waiting there and the final flush fails again with the system's reason.
bool CopyInto(std::FILE* from, std::FILE* to) {
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, from)) > 0;) {
        if (std::fwrite(buffer, 1, n, to) != n) {
            break;
        }
    }
    return std::ferror(from) == 0;
}

} // namespace

bool WritePngOutput(const std::string& path, const PictureView& picture, std::FILE* out,
                    std::string* problem) {
    if (path != "-") {
        return WritePng(path, picture, problem);
    }
    const char* folder = std::getenv("TMPDIR");
    std::string scratch = std::string(folder != nullptr && folder[0] != '\0' ? folder : "/tmp") +
                          "/vantor-XXXXXX.png";
    const int fd = mkstemps(scratch.data(), 4);
    if (fd < 0) {
        if (problem != nullptr) {
            *problem = "cannot make a file for the picture in '" +
                       scratch.substr(0, scratch.rfind('/')) + "': " + std::strerror(errno);
        }
        return false;
    }
    close(fd);
    bool ok = WritePng(scratch, picture);
    if (ok) {
        std::FILE* written = std::fopen(scratch.c_str(), "rb");
        ok = written != nullptr && CopyInto(written, out);
        if (written != nullptr) {
            std::fclose(written);
        }
    }
    const int reason = errno;
    unlink(scratch.c_str());
    errno = reason;
    return ok;
}
