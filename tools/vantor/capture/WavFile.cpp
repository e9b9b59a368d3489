/*
 * Writes the whole header at Open from the announced length, then appends samples without ever
 * seeking back. The header is therefore true only if exactly that many frames follow, which Write
 * and Close check through the shared written count and the failed flag.
 */
#include "WavFile.h"

#include <cstring>

namespace {

void PutU16(unsigned char*& at, std::uint32_t value) {
    *at++ = static_cast<unsigned char>(value);
    *at++ = static_cast<unsigned char>(value >> 8);
}

// Low half first, so 48000 (0xBB80) becomes the bytes 80 BB 00 00.
void PutU32(unsigned char*& at, std::uint32_t value) {
    PutU16(at, value & 0xFFFF);
    PutU16(at, value >> 16);
}

void PutTag(unsigned char*& at, const char* tag) {
    std::memcpy(at, tag, 4);
    at += 4;
}

// A RIFF file holds at most 4 GiB.
constexpr std::size_t kLargestData = 0xFFFFFFFFu - 36;

} // namespace

WavFile::~WavFile() {
    if (file != nullptr) {
        std::fclose(file);
    }
}

bool WavFile::Open(const std::string& path, int rate, int channelCount, std::size_t frames) {
    channels = channelCount;
    announced = frames;
    written = 0;
    failed = false;
    const std::size_t blockAlign = static_cast<std::size_t>(channels) * 2;
    // Checked before the file is created. Dividing the limit avoids an overflowing product, and
    // the channel test comes first so that the divisor is not zero.
    if (rate <= 0 || channels <= 0 || frames > kLargestData / blockAlign) {
        return false;
    }
    file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const auto dataSize = static_cast<std::uint32_t>(frames * blockAlign);
    unsigned char header[44];
    unsigned char* at = header;
    PutTag(at, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    PutU32(at, 36 + dataSize);
    PutTag(at, "WAVE");
    PutTag(at, "fmt ");
    PutU32(at, 16);
    PutU16(at, 1); // PCM
    PutU16(at, static_cast<std::uint32_t>(channels));
    PutU32(at, static_cast<std::uint32_t>(rate));
    PutU32(at, static_cast<std::uint32_t>(rate * blockAlign));
    PutU16(at, static_cast<std::uint32_t>(blockAlign));
    PutU16(at, 16);
    PutTag(at, "data");
    PutU32(at, dataSize);
    failed = std::fwrite(header, 1, sizeof header, file) != sizeof header;
    return !failed;
}

bool WavFile::Write(const std::int16_t* samples, std::size_t frames) {
    // A chunk that is too long is refused whole, and failed stays set, so Close reports it too.
    if (file == nullptr || failed || frames > announced - written) {
        failed = true;
        return false;
    }
    // Little-endian on disk as in memory on this machine.
    const std::size_t count = frames * static_cast<std::size_t>(channels);
    failed = std::fwrite(samples, sizeof(std::int16_t), count, file) != count;
    written += frames;
    return !failed;
}

bool WavFile::Close() {
    if (file == nullptr) {
        return false;
    }
    // fclose flushes buffered samples, so a full disk may show only here.
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    return closed && !failed && written == announced;
}
