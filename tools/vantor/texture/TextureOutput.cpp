/*
 * Chooses a picture format from a path's ending or a given name, and writes pixels or plain bytes
 * to a file or, for the path "-", to the stream the caller passes. Raw pictures are built in
 * memory and take the same way as plain bytes; PNG and TGA go through the picture writers, and by
 * way of a temporary file when they are meant for the stream. A file that cannot be written gives
 * false and a message in problem, while a failed write to the stream still gives true and is left
 * in the stream's own error state.
 */
#include "TextureOutput.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "atomic_file/AtomicFile.h"
#include "pictures_io/PictureFiles.h"

namespace {

// Only text is put in lower case, so ending must be given that way. A text that is nothing but the
// ending does not count: ".png" alone has no format, "a.PNG" has.
bool EndsWithInAnyCase(const std::string& text, const char* ending) {
    const std::size_t n = std::strlen(ending);
    if (text.size() <= n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // The cast matters for bytes above 127: tolower is undefined for the negative values a
        // signed char would give.
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != ending[i]) {
            return false;
        }
    }
    return true;
}

// Width, height, then the pixels row after row, each a 32-bit word. A 2 x 1 picture takes 8 + 4 x
// 2 = 16 bytes.
std::vector<u8> RawPicture(const u32* pixels, int width, int height) {
    std::vector<u8> bytes;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    bytes.reserve(8 + 4 * count);
    auto put = [&bytes](u32 word) {
        // The low byte goes first whatever the machine's own order, so 256 is written as 0, 1, 0,
        // 0.
        bytes.insert(bytes.end(), {u8(word), u8(word >> 8), u8(word >> 16), u8(word >> 24)});
    };
    put(u32(width));
    put(u32(height));
    for (std::size_t i = 0; i < count; ++i) {
        put(pixels[i]);
    }
    return bytes;
}

// Whole or not at all (atomic_file/AtomicFile.h); problem says why not.
bool WritePicture(const std::string& path, OutputFormat format, const u32* pixels, int width,
                  int height, std::string& problem) {
    std::string reason;
    // Any format but Png is written as TGA here, so callers must sort out Raw and Unknown before,
    // as WriteLayerPicture does.
    const bool written = format == OutputFormat::Png
                             ? WritePng(path, {pixels, width, height}, &reason)
                             : WriteTga24(path, pixels, width, height, &reason);
    if (!written) {
        problem = "cannot write '" + path + "': " + reason;
    }
    return written;
}

// A failed write to standard output stays in its stream, which the tool checks for
// every command once it is done and reports in one line with the system's reason;
// saying it here too would say it twice.
bool PassOn(const void* bytes, std::size_t size, std::FILE* out) {
    return std::fwrite(bytes, 1, size, out) == size;
}

// The picture writers write files; for standard output the picture is made in a
// file of its own first and then copied.
bool WritePictureToStream(OutputFormat format, const u32* pixels, int width, int height,
                          std::FILE* out, std::string& problem) {
    // An empty TMPDIR counts as unset; otherwise the file would be made in the root folder.
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder != nullptr && folder[0] != '\0' ? folder : "/tmp") +
                       "/vantor-texture-XXXXXX";
    // mkstemp creates the file and writes the name it chose over the X's, so path has to be a
    // buffer it can change.
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0) {
        problem = "cannot make a file for the picture in '" + path.substr(0, path.rfind('/')) +
                  "': " + std::strerror(errno);
        return false;
    }
    // Only the name is needed from here on, since the picture writer opens the file by its path.
    close(descriptor);
    bool ok = WritePicture(path, format, pixels, width, height, problem);
    if (std::FILE* file = ok ? std::fopen(path.c_str(), "rb") : nullptr) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            // Stops copying once the stream fails, but leaves ok as it is.
            if (!PassOn(buffer, n, out)) {
                break;
            }
        }
        std::fclose(file);
    }
    // Reached whether or not the picture was written, so the temporary file does not stay behind.
    unlink(path.c_str());
    return ok;
}

} // namespace

OutputFormat OutputFormatOf(const std::string& path) {
    if (EndsWithInAnyCase(path, ".png")) {
        return OutputFormat::Png;
    }
    if (EndsWithInAnyCase(path, ".tga")) {
        return OutputFormat::Tga;
    }
    if (EndsWithInAnyCase(path, ".raw")) {
        return OutputFormat::Raw;
    }
    return OutputFormat::Unknown;
}

// Takes the bare name without a dot, in any case: "PNG" and "png" both give Png.
OutputFormat OutputFormatNamed(const std::string& name) {
    std::string lower;
    for (const char c : name) {
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower == "png"   ? OutputFormat::Png
           : lower == "tga" ? OutputFormat::Tga
           : lower == "raw" ? OutputFormat::Raw
                            : OutputFormat::Unknown;
}

bool IsStandardOutput(const std::string& path) {
    return path == "-";
}

bool WriteBytesTo(const std::string& path, const std::vector<u8>& bytes, std::FILE* out,
                  std::string& problem) {
    if (IsStandardOutput(path)) {
        PassOn(bytes.data(), bytes.size(), out);
        return true;
    }
    std::string reason;
    if (!WriteFileAtomically(
            path,
            [&](std::FILE* file) {
                // A short write returns false, which makes the whole write fail rather than leave
                // a cut file under the name.
                return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            },
            &reason)) {
        problem = "cannot write '" + path + "': " + reason;
        return false;
    }
    return true;
}

bool WriteLayerPicture(const std::string& path, OutputFormat format, const u32* pixels, int width,
                       int height, std::FILE* out, std::string& problem) {
    switch (format) {
    case OutputFormat::Raw:
        // Raw needs no check for "-" here, because WriteBytesTo makes it.
        return WriteBytesTo(path, RawPicture(pixels, width, height), out, problem);
    case OutputFormat::Png:
    case OutputFormat::Tga:
        if (IsStandardOutput(path)) {
            return WritePictureToStream(format, pixels, width, height, out, problem);
        }
        return WritePicture(path, format, pixels, width, height, problem);
    case OutputFormat::Unknown:
        break;
    }
    problem = "no picture format for '" + path + "'";
    return false;
}
