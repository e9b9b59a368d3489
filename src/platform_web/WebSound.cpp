#include "platform/Sound.h"

#include <cstring>

#include <emscripten.h>

#include "platform/WebClock.h"

// The song as the browser plays it: the page fetches and decodes the module's
// rendering (the same name with .opus for .it, made at build time by the native
// renderer) and plays it through Web Audio. Starting it is the clock's business,
// since the show's clock follows it.

// clang-format off
EM_JS(int, JsSoundAvailable, (), {
    return Module.page && Module.page.soundAvailable ? (Module.page.soundAvailable() ? 1 : 0) : 0;
});
EM_JS(int, JsSongLoaded, (const char* name), {
    return Module.page && Module.page.songLoaded ? (Module.page.songLoaded(UTF8ToString(name)) ? 1 : 0) : 0;
});
EM_JS(void, JsStopSong, (), {
    if (Module.page && Module.page.stopSong) Module.page.stopSong();
});
// clang-format on

struct SongRecord {
    bool playing = false;
};

namespace {
bool started = false;
SongRecord theSong;
int loaded = 0;
SongHandle playing = nullptr;
} // namespace

signed char FSOUND_Init(int, int, unsigned int) {
    started = JsSoundAvailable() != 0;
    return started ? 1 : 0;
}

SongHandle FMUSIC_LoadSong(const char* name) {
    if (!started || name == nullptr || loaded > 0 || JsSongLoaded(name) == 0) {
        return nullptr;
    }
    ++loaded;
    return &theSong;
}

signed char FMUSIC_PlaySong(SongHandle song) {
    if (song == nullptr) {
        return 0;
    }
    if (playing != nullptr) {
        JsStopSong();
        platform::SongStopped();
    }
    playing = song;
    song->playing = true;
    platform::SongAsked();
    return 1;
}

signed char FMUSIC_FreeSong(SongHandle song) {
    if (song == nullptr) {
        return 0;
    }
    if (playing == song) {
        JsStopSong();
        platform::SongStopped();
        playing = nullptr;
    }
    song->playing = false;
    --loaded;
    return 1;
}

void FSOUND_Close() {
    started = false;
}

bool SoundIsStarted() {
    return started;
}

int SoundLoadedSongCount() {
    return loaded;
}

SongHandle SoundPlayingSong() {
    return playing;
}
