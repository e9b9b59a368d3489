// The WAV files of vantor capture --audio: the header players read, and a file
// that does not get the length it announced is reported.
#include "vantor/capture/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/Png.h"

namespace {

// Checks a WAV writer from both sides: the bytes it leaves on disk, and the results it returns
// when the length goes wrong. A frame count is announced to Open, interleaved 16-bit frames follow
// through Write, and Close tells whether the two agreed. The small helpers load the finished file
// whole and pick little-endian numbers out of it, so the header is compared field by field.
std::vector<unsigned char> Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The top byte is widened before its shift: as a promoted int, 0x80 or more moved up 24 places
// would not fit a signed value.
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

std::uint32_t U16(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}

TEST(WavFile, HeaderAndSamplesOfAStereoFile) {
    const std::string path = TestOutputPath("wav/stereo.wav");
    std::filesystem::create_directories(TestOutputPath("wav"));
    WavFile wav;
    ASSERT_TRUE(wav.Open(path, 48000, 2, 3));
    const std::int16_t first[] = {1, -1, 0x1234, -32768};
    const std::int16_t last[] = {32767, 7};
    // The count is in frames, not samples: 2 frames of 2 channels use up all 4 values. With the
    // frame after it that makes the 3 announced, 3 x 2 x 2 = 12 data bytes.
    ASSERT_TRUE(wav.Write(first, 2));
    ASSERT_TRUE(wav.Write(last, 1));
    ASSERT_TRUE(wav.Close());

    const std::vector<unsigned char> b = Bytes(path);
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(U32(b, 4), 36u + 12u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32(b, 16), 16u);     // fmt chunk size
    EXPECT_EQ(U16(b, 20), 1u);      // PCM
    EXPECT_EQ(U16(b, 22), 2u);      // channels
    EXPECT_EQ(U32(b, 24), 48000u);  // rate
    EXPECT_EQ(U32(b, 28), 192000u); // bytes per second
    EXPECT_EQ(U16(b, 32), 4u);      // block
    EXPECT_EQ(U16(b, 34), 16u);     // bits
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(U32(b, 40), 12u);
    const std::vector<unsigned char> samples(b.begin() + 44, b.end());
    EXPECT_EQ(samples, (std::vector<unsigned char>{0x01, 0x00, 0xFF, 0xFF, 0x34, 0x12, 0x00, 0x80,
                                                   0xFF, 0x7F, 0x07, 0x00}));
}

TEST(WavFile, ALengthOtherThanAnnouncedIsAFailure) {
    std::filesystem::create_directories(TestOutputPath("wav"));
    const std::int16_t samples[8] = {};
    {
        WavFile shorter;
        ASSERT_TRUE(shorter.Open(TestOutputPath("wav/short.wav"), 48000, 2, 4));
        ASSERT_TRUE(shorter.Write(samples, 3));
        // The Write of 3 frames out of 4 succeeds, so only Close can notice the missing one.
        EXPECT_FALSE(shorter.Close());
    }
    {
        WavFile longer;
        ASSERT_TRUE(longer.Open(TestOutputPath("wav/long.wav"), 48000, 2, 2));
        // A third frame does not fit the 2 announced: Write refuses it, and Close still fails
        // afterwards.
        EXPECT_FALSE(longer.Write(samples, 3));
        EXPECT_FALSE(longer.Close());
    }
    WavFile nowhere;
    EXPECT_FALSE(nowhere.Open("/proc/nope/x.wav", 48000, 2, 1));
    // More than a RIFF file can hold.
    WavFile huge;
    // 2^31 frames of 4 bytes are 2^33 bytes, too many for the header's 32-bit sizes.
    EXPECT_FALSE(huge.Open(TestOutputPath("wav/huge.wav"), 48000, 2, std::size_t(1) << 31));
}

} // namespace
