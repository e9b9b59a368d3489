#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// A 16-bit PCM WAV file of a length known before the first sample, written as
// the samples come, so that a long song never sits in memory.
class WavFile {
public:
    WavFile() = default;
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // frames: how many frames (one sample per channel) will be written.
    bool Open(const std::string& path, int rate, int channels, std::size_t frames);
    bool Write(const std::int16_t* samples, std::size_t frames);
    // False when a write failed or fewer frames came than were announced.
    bool Close();

private:
    std::FILE* file = nullptr;
    int channels = 0;
    std::size_t announced = 0;
    std::size_t written = 0;
    bool failed = false;
};
