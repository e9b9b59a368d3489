#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// A song rendered offline, as the sound library plays it (played once, from its
// start, but without dither, so that two renders agree), at a fixed rate into
// interleaved stereo 16-bit samples. For capture:
// sample k of the render belongs to k / rate seconds after the song started.
class SongRender {
public:
    SongRender() = default;
    ~SongRender();
    SongRender(const SongRender&) = delete;
    SongRender& operator=(const SongRender&) = delete;

    // False when the file is missing, unreadable, too large or not a module.
    bool Open(const char* file, int rate);
    // The next frames (a frame is a left and a right sample) after those already
    // rendered; silence past the song's end or when nothing is open.
    void Render(std::int16_t* samples, std::size_t frames);

private:
    void* module = nullptr;
    int rate = 0;
    bool ended = false;
};

} // namespace platform
