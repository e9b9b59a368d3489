#pragma once

#include "platform/Sound.h"

// Plays one tracker module at a time through the sound library.
class MusicPlayer {
public:
    // Starts the sound library; 1 when it has an audio device, 0 when it plays
    // nothing.
    int Init(int mixRate);
    // Replaces any loaded song with the file and starts it. A missing or
    // unreadable file leaves the player silent.
    void Play(const char* file);
    // Frees the song, then shuts the library down. Only deletion may follow.
    void Close();
    // Closes the library if Close has not: a show that never ran its loop (no
    // window to show) still leaves no audio device open behind it.
    ~MusicPlayer();

private:
    SongHandle song = nullptr;
    bool open = false;
};
