/*
 * Holds one song at a time, freeing it before the next load and before the library closes.
 */
#include "runtime/MusicPlayer.h"

int MusicPlayer::Init(int mixRate) {
    song = nullptr;
    // Set whatever FSOUND_Init returns, so the destructor also closes after a failed start.
    open = true;
    return FSOUND_Init(mixRate, 32, 0);
}

MusicPlayer::~MusicPlayer() {
    if (open) {
        Close();
    }
}

void MusicPlayer::Play(const char* file) {
    if (song != nullptr) {
        FMUSIC_FreeSong(song);
        song = nullptr;
    }
    song = FMUSIC_LoadSong(file);
    FMUSIC_PlaySong(song);
}

void MusicPlayer::Close() {
    if (song != nullptr) {
        FMUSIC_FreeSong(song);
        song = nullptr;
    }
    FSOUND_Close();
    open = false;
}
