/*
 * Reads and writes the scene format's values, building integers from single bytes so that their
 * layout does not depend on the host's byte order. A chunk is written in three steps: BeginChunk
 * leaves a gap, the caller writes the contents, and EndChunk seeks back to fill the gap, so the
 * output must be seekable.
 */
#include "scene/SceneFileIo.h"

#include <cmath>
#include <cstring>

u8 ReadByte(std::FILE* file) {
    return static_cast<u8>(std::fgetc(file) & 0xFF);
}

u16 ReadU16(std::FILE* file) {
    // Separate statements fix which byte is read first; within one expression the order of the
    // calls would be unspecified.
    u16 low = ReadByte(file);
    u16 high = ReadByte(file);
    return static_cast<u16>(low | (high << 8));
}

u32 ReadU32(std::FILE* file) {
    u32 low = ReadU16(file);
    u32 high = ReadU16(file);
    return low | (high << 16);
}

float ReadF32(std::FILE* file) {
    u32 bits = ReadU32(file);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void ReadColor(std::FILE* file, float& r, float& g, float& b) {
    r = static_cast<float>(ReadByte(file) / 255.0);
    g = static_cast<float>(ReadByte(file) / 255.0);
    b = static_cast<float>(ReadByte(file) / 255.0);
}

void ReadVec3(std::FILE* file, float& x, float& y, float& z) {
    x = ReadF32(file);
    y = ReadF32(file);
    z = ReadF32(file);
}

bool ReadName(std::FILE* file, char* buffer) {
    u8 position = 0;
    for (;;) {
        int c = std::fgetc(file);
        if (c == EOF) {
            // The 8-bit position stays within 0 to 255, so this write is inside the buffer even
            // after a wrap.
            buffer[position] = '\0';
            return false;
        }
        buffer[position++] = static_cast<char>(c);
        if (c == 0) {
            return true;
        }
    }
}

void ReadChunkHeader(std::FILE* file, ChunkHeader& header) {
    header.id = ReadU16(file);
    header.end = ReadU32(file);
}

void WriteByte(std::FILE* file, u8 value) {
    std::fputc(value, file);
}

void WriteU16(std::FILE* file, u16 value) {
    WriteByte(file, static_cast<u8>(value & 0xFF));
    WriteByte(file, static_cast<u8>(value >> 8));
}

void WriteU32(std::FILE* file, u32 value) {
    WriteU16(file, static_cast<u16>(value & 0xFFFF));
    WriteU16(file, static_cast<u16>(value >> 16));
}

void WriteF32(std::FILE* file, float value) {
    u32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteU32(file, bits);
}

void WriteName(std::FILE* file, const char* name) {
    std::size_t length = std::strlen(name);
    if (length > kSceneNameSize - 1) {
        length = kSceneNameSize - 1;
    }
    std::fwrite(name, 1, length, file);
    WriteByte(file, 0);
}

void WriteVec3(std::FILE* file, float x, float y, float z) {
    WriteF32(file, x);
    WriteF32(file, y);
    WriteF32(file, z);
}

namespace {

u8 ColorByte(float component) {
    float scaled = component * 255.0f;
    if (!(scaled > 0.0f)) { // also catches NaN
        return 0;
    }
    // Both ends are settled before the cast, since converting an out-of-range float to u8 is
    // undefined; 0.5 scales to 127.5 and is stored as 127.
    if (scaled >= 255.0f) {
        return 255;
    }
    return static_cast<u8>(scaled);
}

} // namespace

void WriteColor(std::FILE* file, float r, float g, float b) {
    WriteByte(file, ColorByte(r));
    WriteByte(file, ColorByte(g));
    WriteByte(file, ColorByte(b));
}

long BeginSceneFile(std::FILE* file) {
    std::fwrite("SVX", 1, 3, file);
    long offset = std::ftell(file);
    WriteU32(file, 0);
    return offset;
}

long BeginChunk(std::FILE* file, u16 id) {
    WriteU16(file, id);
    long offset = std::ftell(file);
    WriteU32(file, 0);
    return offset;
}

// With value 0 and an empty first chunk, the gap is at offset 9 and writing has reached 13, so 13
// goes into bytes 9 to 12.
void EndChunk(std::FILE* file, long offset, u32 value) {
    long current = std::ftell(file);
    std::fseek(file, offset, SEEK_SET);
    WriteU32(file, value != 0 ? value : static_cast<u32>(current));
    // Without this the next write would land right after the gap, over the chunk's contents.
    std::fseek(file, current, SEEK_SET);
}
