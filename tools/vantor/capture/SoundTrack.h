#pragma once

#include <cstddef>
#include <string>

#include "WavFile.h"
#include "platform/SongRender.h"
#include "vantor/cli/ChildProcess.h"
#include "vantor/cli/Console.h"

// The show's song over a span of frames, for vantor capture: rendered once, by
// the parent while its jobs draw, a chunk at a time so that progress and
// interrupts are seen between chunks. It goes to a WAV file, to an AAC encoder
// for the video, or both. Sample k belongs to show time k / kSoundRate: the song
// starts where the show starts it, with the show.
class SoundTrack {
public:
    static constexpr int kSoundRate = 48000;

    // The samples of frames first to last at fps. Either path may be empty.
    bool Start(const Console& console, long fps, int first, int last, const std::string& wavPath,
               const std::string& aacPath);
    bool Done() const { return skip == 0 && left == 0; }
    // One chunk; false when a file or the encoder could not take it.
    bool Step();
    // Ends the files; false when one is incomplete.
    bool Finish();
    // After an interrupt or a failure: the encoder ends what it has.
    void Abandon();

private:
    void Fail(const std::string& problem) const;

    const Console* console = nullptr;
    platform::SongRender song;
    WavFile wav;
    bool writeWav = false;
    ChildProcess encoder;
    std::size_t skip = 0;
    std::size_t left = 0;
};
