#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The show asks for its song by this path, relative to the build directory
// where it runs; the build writes the module there.
constexpr const char* kSongPath = "data/qz_anoth.it";

TEST(Song, LoadsAndPlaysThroughTheSoundLayerByTheShowsPath) {
    ASSERT_TRUE(std::filesystem::exists(kSongPath)) << kSongPath << " was not built";
    ASSERT_EQ(FSOUND_Init(44000, 32, 0), 1) << "no audio device (SDL_AUDIODRIVER=dummy?)";
    SongHandle song = FMUSIC_LoadSong(kSongPath);
    ASSERT_NE(song, nullptr) << "the sound layer refused " << kSongPath;
    EXPECT_EQ(FMUSIC_PlaySong(song), 1);
    EXPECT_EQ(SoundPlayingSong(), song);
    EXPECT_EQ(FMUSIC_FreeSong(song), 1);
    EXPECT_EQ(SoundLoadedSongCount(), 0);
    FSOUND_Close();
}

} // namespace
