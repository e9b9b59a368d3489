#include "platform/Sound.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "runtime/Timeline.h"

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

// The show stops the music when it ends: the song must end first, in its own fade, and
// not long before (the song check measures how quietly).
TEST(Song, EndsInTheLastSecondOfTheShow) {
    std::ifstream in(kSongPath, std::ios::binary);
    ASSERT_TRUE(in) << kSongPath << " was not built";
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    openmpt_module* module = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(module, nullptr);
    const double seconds = openmpt_module_get_duration_seconds(module);
    openmpt_module_destroy(module);
    EXPECT_GE(seconds, kShowEnd - 1.0);
    EXPECT_LE(seconds, kShowEnd);
}

} // namespace
