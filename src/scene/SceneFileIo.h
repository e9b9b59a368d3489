#pragma once

#include <cstdio>

#include "base/IntTypes.h"

// The primitives of the scene file format, little-endian throughout, over a
// standard-library stream. The reading side never fails: past the end of the
// stream every byte reads as 255, and callers check the stream position against
// the end their chunk announced.

// Names are stored up to and including their zero byte and read into a buffer of this size.
constexpr int kSceneNameSize = 256;
// Every chunk starts with a u16 id and the u32 absolute offset of its end.
constexpr u32 kChunkHeaderSize = 6;

struct ChunkHeader {
    u16 id = 0;
    u32 end = 0;
};

u8 ReadByte(std::FILE* file);
u16 ReadU16(std::FILE* file);
u32 ReadU32(std::FILE* file);
float ReadF32(std::FILE* file);
void ReadColor(std::FILE* file, float& r, float& g, float& b); // three bytes / 255
void ReadVec3(std::FILE* file, float& x, float& y, float& z);
// Reads bytes into buffer (kSceneNameSize bytes) up to and including the first zero
// byte. The write position is an 8-bit counter, so a name longer than 255
// characters wraps around to the buffer's start; the buffer always ends up
// terminated. Returns false, with the buffer terminated, when the stream ends
// before the zero byte.
bool ReadName(std::FILE* file, char* buffer);
void ReadChunkHeader(std::FILE* file, ChunkHeader& header);

void WriteByte(std::FILE* file, u8 value);
void WriteU16(std::FILE* file, u16 value);
void WriteU32(std::FILE* file, u32 value);
void WriteF32(std::FILE* file, float value);
// Writes the name and its zero byte (at most 255 characters are written).
void WriteName(std::FILE* file, const char* name);
void WriteVec3(std::FILE* file, float x, float y, float z);
// Each component times 255, truncated toward zero; components outside 0 to 1 (and
// NaN) are clamped first so that the byte is always what the colour is closest to.
void WriteColor(std::FILE* file, float r, float g, float b);

// Writes the magic "SVX" and a placeholder for the file's length; returns the
// placeholder's offset, to be finished with EndChunk once the last chunk is written.
long BeginSceneFile(std::FILE* file);
// Writes a chunk id and a placeholder end; returns the placeholder's offset.
long BeginChunk(std::FILE* file, u16 id);
// Overwrites the placeholder at offset with value, or with the current position
// when value is 0, and returns to the current position.
void EndChunk(std::FILE* file, long offset, u32 value);
