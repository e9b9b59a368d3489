#pragma once

// The sound library the music player calls: start it with a mixing rate, load a
// tracker module, play it once, free it, shut the library down. Modules are
// decoded by libopenmpt and played on an SDL2 audio device at the asked rate.
// With no audio device the start-up reports failure and everything after it
// does nothing.

struct SongRecord;
using SongHandle = SongRecord*;

// 1 when an audio device was opened at mixRate, 0 otherwise. The channel count
// is the module player's own business and flags are not used.
signed char FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned int flags);
// An empty handle when the library is not started or the file is missing,
// unreadable, too large or not a module.
SongHandle FMUSIC_LoadSong(const char* name);
// Starts the song from its beginning, replacing any song playing. 0 for an
// empty handle.
signed char FMUSIC_PlaySong(SongHandle song);
// Stops the song if it plays and releases it. 0 for an empty handle.
signed char FMUSIC_FreeSong(SongHandle song);
// Closes the device. Songs still loaded stay loaded until freed.
void FSOUND_Close();

// For the maker's player, which moves about in the show: the playing song goes
// to a time in seconds (libopenmpt seeks by time), and the output can be held,
// which plays silence with the song standing still. A hold outlasts songs and
// devices until it is released; a song started while held waits at its start.
void SoundSeek(double seconds);
void SoundHold(bool held);
bool SoundIsHeld();
// Seconds into the playing song; 0 when none plays.
double SoundPosition();

// What the library holds, for tests.
bool SoundIsStarted();
int SoundLoadedSongCount();
SongHandle SoundPlayingSong();
