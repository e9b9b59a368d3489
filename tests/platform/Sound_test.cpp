// The sound layer's seek and hold, on SDL's silent audio driver with the show's
// own song (the tests run in the build folder, beside data/).
#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Waits up to two seconds for the song to pass a time.
bool PlaysPast(double seconds) {
    for (int i = 0; i < 200; ++i) {
        if (SoundPosition() > seconds) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(Sound, AHeldSongWaitsWhereItIsAcrossDevicesUntilReleased) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(FSOUND_Init(44000, 32, 0), 1);
    SoundHold(true);
    SongHandle song = FMUSIC_LoadSong("data/qz_anoth.it");
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(FMUSIC_PlaySong(song), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(SoundPosition(), 0.0); // started while held: still at its start

    // The module moves by whole rows: the seek lands within a row of the time.
    SoundSeek(20.0);
    const double sought = SoundPosition();
    EXPECT_NEAR(sought, 20.0, 0.13);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(SoundPosition(), sought);

    // A new device (the player builds the show anew) keeps the hold.
    FMUSIC_FreeSong(song);
    FSOUND_Close();
    ASSERT_EQ(FSOUND_Init(44000, 32, 0), 1);
    EXPECT_TRUE(SoundIsHeld());
    song = FMUSIC_LoadSong("data/qz_anoth.it");
    ASSERT_EQ(FMUSIC_PlaySong(song), 1);
    SoundSeek(sought);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(SoundPosition(), sought);

    SoundHold(false);
    EXPECT_TRUE(PlaysPast(sought + 0.1));
    FMUSIC_FreeSong(song);
    FSOUND_Close();
    EXPECT_EQ(SoundPosition(), 0.0); // nothing plays
}

} // namespace
