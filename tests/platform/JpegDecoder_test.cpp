/*
 * Drives the JPEG decoder through its init, read and free calls on small generated pictures. One
 * properties record carries everything between the calls: a first read fills in the picture's size
 * and channels, the test then describes its output buffer in the same record, and a second read
 * decodes into it. The cases cover matching and mismatched descriptions, calls made out of order
 * and a file that is no JPEG.
 */
#include "platform/JpegDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../image/JpegFixtures.h"
#include "../image/TgaFixtures.h"

namespace {

// One decode through the three calls, with the output described by the case.
struct DecodeCase {
    // Serves as the scratch file's name and as the test's name, so it has to be unique and free of
    // spaces and punctuation other than the underscore.
    const char* name;
    JpegShape file;
    int inputColor, outputColor, outputChannels;
    int widthDelta; // output width minus the picture's
    int mode;
    int expected; // 0 success, otherwise any non-zero result
};

class JpegDecoderTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(JpegDecoderTest, DecodesOnlyWhatTheBufferWasMadeFor) {
    const DecodeCase& c = GetParam();
    const std::string path = ScratchPath(std::string("decoder_") + c.name + ".jpg");
    // Each component has the value 200 throughout, so the expected output is simply a buffer full
    // of 200. Equal channels also mean that this check cannot tell blue-green-red from
    // red-green-blue.
    WriteBytes(path, FlatJpeg(c.file, std::vector<u8>(c.file.components, 200)));

    JpegProperties props;
    ASSERT_EQ(JpegDecoderInit(&props), 0);
    // The record holds a bare pointer into path, so path has to stay alive and unchanged through
    // the reads.
    props.inputFile = path.c_str();
    ASSERT_EQ(JpegDecoderRead(&props, kJpegReadParameters), 0);
    EXPECT_EQ(props.imageWidth, u32(c.file.width));
    EXPECT_EQ(props.imageHeight, u32(c.file.height));
    EXPECT_EQ(props.imageChannels, c.file.components);

    // Exactly the size asked for: the sanitizers see any write past it.
    const u32 outWidth = props.imageWidth + c.widthDelta;
    // With a widthDelta of -1 the unsigned sum still comes to one less: a picture 16 wide gets 15
    // x 8 x 3 = 360 bytes where the full picture needs 384. The decoder must refuse it instead of
    // writing 384.
    std::vector<u8> buffer(std::size_t(outWidth) * props.imageHeight * c.outputChannels);
    props.outputBuffer = buffer.data();
    props.outputWidth = outWidth;
    props.outputHeight = props.imageHeight;
    props.outputChannels = c.outputChannels;
    props.inputColor = c.inputColor;
    props.outputColor = c.outputColor;
    const int result = JpegDecoderRead(&props, c.mode);
    if (c.expected == 0) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(buffer, std::vector<u8>(buffer.size(), 200));
    } else {
        // Only success has a fixed value; which non-zero code a refusal returns is left open.
        EXPECT_NE(result, 0);
    }
    // Runs after refused decodes too: a failed read must leave a record that can still be freed,
    // and freeing clears its state pointer.
    EXPECT_EQ(JpegDecoderFree(&props), 0);
    EXPECT_EQ(props.state, nullptr);
}

// The first three cases agree with their files and succeed, including grey spread over three
// channels and grey copied as it is. Each of the others has one mismatch: the colour space named
// for the file, the bytes per pixel, the width or the mode.
INSTANTIATE_TEST_SUITE_P(
    Outputs, JpegDecoderTest,
    testing::Values(
        DecodeCase{"bgr", {8, 8, 3}, kJpegColorYcc, kJpegColorBgr, 3, 0, kJpegReadWholeImage, 0},
        DecodeCase{
            "grey_to_bgr", {8, 8, 1}, kJpegColorGray, kJpegColorBgr, 3, 0, kJpegReadWholeImage, 0},
        DecodeCase{"grey_unconverted",
                   {8, 8, 1},
                   kJpegColorOther,
                   kJpegColorOther,
                   1,
                   0,
                   kJpegReadWholeImage,
                   0},
        DecodeCase{"grey_called_colour",
                   {8, 8, 1},
                   kJpegColorYcc,
                   kJpegColorBgr,
                   3,
                   0,
                   kJpegReadWholeImage,
                   1},
        DecodeCase{"colour_called_grey",
                   {8, 8, 3},
                   kJpegColorGray,
                   kJpegColorBgr,
                   3,
                   0,
                   kJpegReadWholeImage,
                   1},
        DecodeCase{"cmyk_into_three_bytes",
                   {8, 8, 4},
                   kJpegColorOther,
                   kJpegColorOther,
                   3,
                   0,
                   kJpegReadWholeImage,
                   1},
        DecodeCase{"buffer_too_narrow",
                   {16, 8, 3},
                   kJpegColorYcc,
                   kJpegColorBgr,
                   3,
                   -1,
                   kJpegReadWholeImage,
                   1},
        DecodeCase{
            "two_channels", {8, 8, 3}, kJpegColorYcc, kJpegColorBgr, 2, 0, kJpegReadWholeImage, 1},
        DecodeCase{"unknown_mode", {8, 8, 3}, kJpegColorYcc, kJpegColorBgr, 3, 0, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither a refused second init nor a read without an input file may spoil the record, since the
// free at the end still has to succeed.
TEST(JpegDecoder, CallsOutOfOrderFail) {
    JpegProperties props;
    EXPECT_NE(JpegDecoderRead(&props, kJpegReadParameters), 0); // not initialised
    EXPECT_NE(JpegDecoderFree(&props), 0);
    ASSERT_EQ(JpegDecoderInit(&props), 0);
    EXPECT_NE(JpegDecoderInit(&props), 0);                      // already initialised
    EXPECT_NE(JpegDecoderRead(&props, kJpegReadParameters), 0); // no input named
    EXPECT_EQ(JpegDecoderFree(&props), 0);
}

TEST(JpegDecoder, FailedReadLeavesTheRecordForFree) {
    const std::string path = ScratchPath("decoder_not_a_jpeg.jpg");
    WriteBytes(path, {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'});
    JpegProperties props;
    ASSERT_EQ(JpegDecoderInit(&props), 0);
    props.inputFile = path.c_str();
    EXPECT_NE(JpegDecoderRead(&props, kJpegReadParameters), 0);
    // The whole-image read must fail as well when the parameters could not be read; no output
    // buffer has been described at this point.
    EXPECT_NE(JpegDecoderRead(&props, kJpegReadWholeImage), 0);
    EXPECT_EQ(JpegDecoderFree(&props), 0); // the leak checker sees the state and the file
}

} // namespace
