/*
 * Runs the player on the sound library and checks it through the library's global state: how many
 * songs are loaded, which one plays and whether the library is started. Tests that need a song
 * write a tiny module file, then call Init and Play. That state outlives a player, so the tests
 * check that Close, destruction without Close and a failed Init leave the library not started.
 */
#include "runtime/MusicPlayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/Png.h"

namespace {

// The smallest four-channel module: one looping-free 32-byte sample, one
// pattern with one note, one entry in the order list.
// Each test writes its own copy: tests run in parallel processes.
std::string WriteTinyModule() {
    std::vector<unsigned char> bytes(20, 0); // title
    // The format has room for 31 sample headers of 30 bytes each, so the unused ones are written
    // too.
    for (int sample = 0; sample < 31; ++sample) {
        unsigned char header[30] = {};
        if (sample == 0) {
            header[22] = 0; // length in words, big-endian
            // 16 words are the 32 bytes of sample data appended at the end.
            header[23] = 16;
            header[25] = 64; // volume
        }
        header[29] = 1; // repeat length 1 word: no loop
        bytes.insert(bytes.end(), header, header + 30);
    }
    bytes.push_back(1);   // song length
    bytes.push_back(127); // restart
    // The order table has a fixed 128 entries. All are 0, naming pattern 0, and the song length of
    // 1 limits play to the first.
    bytes.insert(bytes.end(), 128, 0);
    for (char c : std::string("M.K.")) {
        bytes.push_back(static_cast<unsigned char>(c));
    }
    // 64 rows of 4 channels with 4 bytes a note, 1024 bytes in all.
    std::vector<unsigned char> pattern(64 * 4 * 4, 0);
    // The period's high bits sit in the first byte and the low bits in the second: 0x1AC is 428.
    // The upper half of the third byte is the sample number's low digit.
    pattern[0] = 0x01; // sample 1, period 428
    pattern[1] = 0xAC;
    pattern[2] = 0x10;
    bytes.insert(bytes.end(), pattern.begin(), pattern.end());
    for (int i = 0; i < 32; ++i) {
        // Sample bytes are signed, so these are +64 and -64, a square wave.
        bytes.push_back(static_cast<unsigned char>(i % 2 == 0 ? 0x40 : 0xC0));
    }
    const std::string path = TestOutputPath(
        std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".mod");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

// SDL's silent audio driver stands in for a sound card.
class MusicPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        hadDriver = driver != nullptr;
        // Copied into a string because the setenv below can invalidate getenv's pointer. hadDriver
        // keeps an unset variable apart from an empty one, as teardown restores them differently.
        savedDriver = hadDriver ? driver : "";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        if (hadDriver) {
            setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    bool hadDriver = false;
    std::string savedDriver;
};

TEST_F(MusicPlayerTest, PlayingAgainFreesTheFirstSong) {
    const std::string song = WriteTinyModule();
    MusicPlayer player;
    ASSERT_EQ(player.Init(44000), 1);
    player.Play(song.c_str());
    ASSERT_EQ(SoundLoadedSongCount(), 1);
    const SongHandle first = SoundPlayingSong();
    ASSERT_NE(first, nullptr);
    player.Play(song.c_str());
    // The same file was loaded twice, so a count of 1 shows that the first song was freed.
    EXPECT_EQ(SoundLoadedSongCount(), 1);
    EXPECT_NE(SoundPlayingSong(), nullptr);
    player.Close();
    EXPECT_EQ(SoundLoadedSongCount(), 0);
    EXPECT_FALSE(SoundIsStarted());
}

TEST_F(MusicPlayerTest, CloseWithNoSongStillClosesTheLibrary) {
    MusicPlayer player;
    ASSERT_EQ(player.Init(44000), 1);
    EXPECT_TRUE(SoundIsStarted());
    player.Close();
    EXPECT_FALSE(SoundIsStarted());
}

// A show that never reaches its loop deletes its player without closing it.
TEST_F(MusicPlayerTest, DeletingAnOpenPlayerFreesItsSongAndClosesTheLibrary) {
    const std::string song = WriteTinyModule();
    {
        MusicPlayer player;
        ASSERT_EQ(player.Init(44000), 1);
        player.Play(song.c_str());
        ASSERT_EQ(SoundLoadedSongCount(), 1);
    }
    // The inner scope has ended, so the destructor has already run.
    EXPECT_EQ(SoundLoadedSongCount(), 0);
    EXPECT_FALSE(SoundIsStarted());
}

TEST_F(MusicPlayerTest, MissingOrDamagedSongPlaysNothing) {
    const std::string damaged = TestOutputPath("damaged.it");
    std::FILE* file = std::fopen(damaged.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The opening tag is that of an Impulse Tracker module, but the file ends where its header
    // should be.
    std::fputs("IMPM but nothing after it", file);
    std::fclose(file);
    for (const std::string& name : {std::string("data/no-such-song.it"), damaged}) {
        SCOPED_TRACE(name);
        MusicPlayer player;
        ASSERT_EQ(player.Init(44000), 1);
        player.Play(name.c_str());
        EXPECT_EQ(SoundLoadedSongCount(), 0);
        EXPECT_EQ(SoundPlayingSong(), nullptr);
        player.Close();
    }
}

TEST_F(MusicPlayerTest, NoAudioDeviceReportsFailureAndDoesNothing) {
    const std::string song = WriteTinyModule();
    // Replaces the dummy driver from SetUp and must come before Init, which is where the failure
    // is reported.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    MusicPlayer player;
    EXPECT_EQ(player.Init(44000), 0);
    // Play and Close must both be harmless after a failed Init.
    player.Play(song.c_str());
    EXPECT_EQ(SoundLoadedSongCount(), 0);
    player.Close();
    EXPECT_FALSE(SoundIsStarted());
}

} // namespace
