/*
 * Pins down the byte level of scene files: number order, colour bytes, names and chunk headers.
 * Reading tests put known bytes into a temporary file through Open, while writing tests collect
 * the output of an SvxBuilder and look at its bytes. The chunk test does both, writing nested ends
 * and then reading them back with the reader functions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "SvxBuilder.h"
#include "scene/SceneFileIo.h"

namespace {

// The caller closes the stream, which also removes the temporary file. Without the rewind the
// first read would start at the end.
std::FILE* Open(const std::vector<u8>& bytes) {
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

TEST(SceneFileIo, NumbersAreLittleEndianAndEndOfFileReadsAs255) {
    std::FILE* file = Open({0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x80, 0x3F, 0xAB});
    EXPECT_EQ(ReadU16(file), 0x1234);
    EXPECT_EQ(ReadU32(file), 0x12345678u);
    EXPECT_EQ(ReadF32(file), 1.0f);
    EXPECT_EQ(ReadByte(file), 0xAB);
    EXPECT_EQ(ReadByte(file), 255);
    // Four reads past the end give 255 each, so a missing number looks like a real 0xFFFFFFFF and
    // callers must check lengths separately.
    EXPECT_EQ(ReadU32(file), 0xFFFFFFFFu);
    std::fclose(file);
}

TEST(SceneFileIo, ColorsAreBytesOver255) {
    std::FILE* file = Open({0, 51, 255});
    float r, g, b;
    ReadColor(file, r, g, b);
    EXPECT_EQ(r, 0.0f);
    EXPECT_FLOAT_EQ(g, 0.2f);
    EXPECT_EQ(b, 1.0f);
    std::fclose(file);
}

TEST(SceneFileIo, WriteColorTruncatesAndClamps) {
    // Values are scaled by 255 and cut, not rounded: 0.999 * 255 = 254.7 becomes 254. NaN has no
    // order, so clamping alone would not settle it, and it must come out as 0.
    struct Case {
        float in;
        u8 out;
    } cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {0.5f, 127}, // 127.5 truncated toward zero
        {0.999f, 254},
        {-0.5f, 0},
        {7.0f, 255},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 255},
    };
    for (const Case& c : cases) {
        SvxBuilder out;
        out.Color(c.in, c.in, c.in);
        std::vector<u8> bytes = out.Bytes();
        ASSERT_EQ(bytes.size(), 3u);
        EXPECT_EQ(bytes[0], c.out) << c.in;
    }
}

TEST(SceneFileIo, ReadNameStopsAfterZeroAndWrapsPast255) {
    std::string bytes = "first";
    bytes.push_back('\0');
    bytes += "next";
    std::FILE* file = Open(std::vector<u8>(bytes.begin(), bytes.end()));
    char name[kSceneNameSize];
    EXPECT_TRUE(ReadName(file, name));
    EXPECT_STREQ(name, "first");
    // Five letters and the zero byte; the next name starts right here.
    EXPECT_EQ(std::ftell(file), 6);
    // The stream ends before the zero byte: the name fails, terminated.
    EXPECT_FALSE(ReadName(file, name));
    EXPECT_STREQ(name, "next");
    std::fclose(file);

    // 300 characters: the write position wraps at 256, so the last 44 overwrite the start.
    std::string longName;
    for (int i = 0; i < 300; ++i) {
        longName.push_back(static_cast<char>('a' + (i / 256)));
    }
    longName.push_back('\0');
    file = Open(std::vector<u8>(longName.begin(), longName.end()));
    EXPECT_TRUE(ReadName(file, name));
    // The zero byte lands at index 44, just after the last 'b', which ends the string there. Index
    // 45 still holds an 'a' from the first pass.
    EXPECT_EQ(std::string(name), std::string(44, 'b'));
    EXPECT_EQ(name[45], 'a');
    std::fclose(file);
}

TEST(SceneFileIo, WriteNameCutsAt255Characters) {
    SvxBuilder out;
    out.Name(std::string(300, 'x').c_str());
    std::vector<u8> bytes = out.Bytes();
    // 255 characters and the zero byte, the most that ReadName can take without wrapping.
    ASSERT_EQ(bytes.size(), 256u);
    EXPECT_EQ(bytes.back(), 0);
}

TEST(SceneFileIo, ChunksGetTheirEndFilledIn) {
    SvxBuilder out;
    long fileEnd = BeginSceneFile(out.file());
    EXPECT_EQ(fileEnd, 3);
    long chunk = BeginChunk(out.file(), 0x0051);
    WriteF32(out.file(), 2.5f);
    // An end of 0 means the current position: 3 magic bytes, 4 for the file end, 6 of chunk header
    // and 4 of float make 17. Other values are written as given.
    EndChunk(out.file(), chunk, 0);
    long other = BeginChunk(out.file(), 0x0001);
    EndChunk(out.file(), other, 1234);
    EndChunk(out.file(), fileEnd, 0);
    WriteByte(out.file(), 9); // EndChunk returned to the end

    std::vector<u8> bytes = out.Bytes();
    std::FILE* file = Open(bytes);
    char magic[4] = {};
    ASSERT_EQ(std::fread(magic, 1, 3, file), 3u);
    EXPECT_STREQ(magic, "SVX");
    // The second chunk is a bare header of 6 bytes, so the file end is 17 + 6 = 23.
    EXPECT_EQ(ReadU32(file), 23u);
    ChunkHeader header;
    ReadChunkHeader(file, header);
    EXPECT_EQ(header.id, 0x0051);
    EXPECT_EQ(header.end, 17u);
    EXPECT_EQ(ReadF32(file), 2.5f);
    ReadChunkHeader(file, header);
    EXPECT_EQ(header.id, 0x0001);
    EXPECT_EQ(header.end, 1234u);
    EXPECT_EQ(ReadByte(file), 9);
    std::fclose(file);
}

} // namespace
