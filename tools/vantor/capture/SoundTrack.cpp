/*
 * Renders the song in chunks and passes the samples of a frame span to a WAV file, an encoder
 * process, or both. Start turns the span into two counters, skip and left; each Step takes one
 * chunk off skip first, then off left, until Done. Finish then closes both outputs and reports
 * whether they are complete, while Abandon only stops the encoder.
 */
#include "SoundTrack.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "CaptureJobs.h"
#include "Ffmpeg.h"

namespace {

constexpr const char* kSongFile = "data/qz_anoth.it";
constexpr std::size_t kChunk = 4800;

} // namespace

void SoundTrack::Fail(const std::string& problem) const {
    std::fprintf(console->err, "vantor capture: %s\n", problem.c_str());
}

bool SoundTrack::Start(const Console& out, long fps, int first, int last,
                       const std::string& wavPath, const std::string& aacPath) {
    console = &out;
    // Widened to 64 bits because first * 48000 passes the 32-bit range near frame 44740. At 60
    // fps, frames 120 to 179 give begin 96000 and end 144000, so 48000 samples are kept. Adjacent
    // spans share a boundary, rounding included.
    const std::int64_t begin = std::int64_t(first) * kSoundRate / fps;
    const std::int64_t end = (std::int64_t(last) + 1) * kSoundRate / fps;
    skip = static_cast<std::size_t>(begin);
    left = static_cast<std::size_t>(end - begin);
    if (!song.Open(kSongFile, kSoundRate)) {
        Fail(std::string("no song at ") + kSongFile + "; the sound is silent");
    }
    writeWav = !wavPath.empty();
    if (writeWav && !wav.Open(wavPath, kSoundRate, 2, left)) {
        Fail("cannot write '" + wavPath + "': " + std::strerror(errno));
        return false;
    }
    std::string problem;
    if (!aacPath.empty() &&
        !encoder.Start(SoundEncoderCommand(kSoundRate, aacPath), ChildProcess::Input::Pipe,
                       ChildProcess::Output::Inherit, &problem)) {
        Fail("cannot start ffmpeg: " + problem);
        return false;
    }
    return true;
}

bool SoundTrack::Step() {
    std::int16_t samples[kChunk * 2];
    if (skip > 0) {
        // Rendered and dropped: the song is heard from its start, so sample k is
        // what playing it from the start gives at k.
        const std::size_t n = std::min(skip, kChunk);
        song.Render(samples, n);
        skip -= n;
        return true;
    }
    const std::size_t n = std::min(left, kChunk);
    song.Render(samples, n);
    left -= n;
    if (writeWav && !wav.Write(samples, n)) {
        Fail(std::string("cannot write the sound: ") + std::strerror(errno));
        return false;
    }
    if (encoder.Running() &&
        !encoder.Write(samples, n * 2 * sizeof(std::int16_t), JobSet::StopRequested)) {
        // A requested stop also makes Write return false; it ends the step without an error
        // message.
        if (JobSet::StopRequested()) {
            return false;
        }
        Fail("ffmpeg stopped taking the sound");
        return false;
    }
    return true;
}

bool SoundTrack::Finish() {
    bool ok = true;
    if (writeWav && !wav.Close()) {
        Fail(std::string("cannot write the sound: ") + std::strerror(errno));
        ok = false;
    }
    if (encoder.Running()) {
        // The encoder must see its input end before the wait, or it would keep waiting for
        // samples.
        encoder.CloseInput();
        const int code = encoder.Wait(JobSet::StopRequested, JobSet::kStopGraceMs / 2);
        if (JobSet::StopRequested()) {
            return false;
        }
        if (code != 0) {
            Fail("ffmpeg failed on the sound (exit code " + std::to_string(code) + ")");
            ok = false;
        }
    }
    return ok;
}

void SoundTrack::Abandon() {
    if (encoder.Running()) {
        encoder.Stop(JobSet::kStopGraceMs / 2);
    }
}
