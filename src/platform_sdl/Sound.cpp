#include "platform/Sound.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <libopenmpt/libopenmpt.h>

#include "ModuleFile.h"
#include "base/RegularFile.h"
#include "platform/QuietStderr.h"

struct SongRecord {
    openmpt_module* module = nullptr;
    bool finished = false;
};

namespace {

// Larger files are not the show's songs; refusing them bounds what a damaged or
// foreign file can make the player allocate: the file's bytes, read whole, and
// what libopenmpt makes of them, which is its own business.
constexpr long kLargestSong = 64L * 1024 * 1024;

SDL_AudioDeviceID device = 0;
int deviceRate = 0;
SongHandle playing = nullptr; // touched by the audio thread under the device lock
bool held = false;            // likewise
int loadedSongs = 0;

void FillAudio(void*, Uint8* stream, int length) {
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const std::size_t frames = static_cast<std::size_t>(length) / (2 * sizeof(std::int16_t));
    std::size_t done = 0;
    if (playing != nullptr && !playing->finished && !held) {
        done = openmpt_module_read_interleaved_stereo(playing->module, deviceRate, frames, out);
        if (done < frames) {
            playing->finished = true; // played once: the module ends here
        }
    }
    std::memset(out + done * 2, 0, (frames - done) * 2 * sizeof(std::int16_t));
}

bool ReadWholeFile(const char* name, std::vector<unsigned char>* bytes) {
    // A song that is not a regular file (a FIFO would block here) is a missing song.
    std::FILE* file = OpenRegularFile(name);
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size > 0 && size <= kLargestSong && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes->resize(static_cast<std::size_t>(size));
        ok = std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
    }
    std::fclose(file);
    return ok;
}

} // namespace

signed char FSOUND_Init(int mixRate, int, unsigned int) {
    if (device != 0) {
        return 1;
    }
    platform::QuietStderr quiet;
    if (mixRate <= 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = mixRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = FillAudio;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to what the device takes, so the module
    // is mixed at the asked rate.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    deviceRate = mixRate;
    return 1;
}

openmpt_module* platform::LoadModuleFile(const char* name) {
    std::vector<unsigned char> bytes;
    if (name == nullptr || !ReadWholeFile(name, &bytes)) {
        return nullptr;
    }
    int error = 0;
    openmpt_module* module = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
        nullptr, &error, nullptr, nullptr);
    if (module != nullptr) {
        openmpt_module_set_repeat_count(module, 0);
    }
    return module;
}

SongHandle FMUSIC_LoadSong(const char* name) {
    if (device == 0) {
        return nullptr;
    }
    openmpt_module* module = platform::LoadModuleFile(name);
    if (module == nullptr) {
        return nullptr;
    }
    auto* song = new SongRecord;
    song->module = module;
    ++loadedSongs;
    return song;
}

signed char FMUSIC_PlaySong(SongHandle song) {
    if (song == nullptr || device == 0) {
        return 0;
    }
    SDL_LockAudioDevice(device);
    openmpt_module_set_position_seconds(song->module, 0.0);
    song->finished = false;
    playing = song;
    SDL_UnlockAudioDevice(device);
    SDL_PauseAudioDevice(device, 0);
    return 1;
}

signed char FMUSIC_FreeSong(SongHandle song) {
    if (song == nullptr) {
        return 0;
    }
    if (device != 0) {
        SDL_LockAudioDevice(device);
    }
    if (playing == song) {
        playing = nullptr;
    }
    if (device != 0) {
        SDL_UnlockAudioDevice(device);
    }
    openmpt_module_destroy(song->module);
    delete song;
    --loadedSongs;
    return 1;
}

void FSOUND_Close() {
    if (device == 0) {
        return;
    }
    SDL_CloseAudioDevice(device);
    device = 0;
    playing = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundIsStarted() {
    return device != 0;
}

int SoundLoadedSongCount() {
    return loadedSongs;
}

SongHandle SoundPlayingSong() {
    return playing;
}

namespace {
// Runs the change with the audio thread kept out, when there is one.
template <typename Change> void Locked(Change change) {
    if (device != 0) {
        SDL_LockAudioDevice(device);
    }
    change();
    if (device != 0) {
        SDL_UnlockAudioDevice(device);
    }
}
} // namespace

void SoundSeek(double seconds) {
    Locked([seconds] {
        if (playing != nullptr) {
            openmpt_module_set_position_seconds(playing->module, seconds > 0.0 ? seconds : 0.0);
            playing->finished = false;
        }
    });
}

void SoundHold(bool hold) {
    Locked([hold] { held = hold; });
}

bool SoundIsHeld() {
    return held;
}

double SoundPosition() {
    double seconds = 0.0;
    Locked([&seconds] {
        if (playing != nullptr) {
            seconds = openmpt_module_get_position_seconds(playing->module);
        }
    });
    return seconds;
}
