/*
 * Builds TGA files in memory and moves byte vectors to and from disk for the image tests. MakeTga
 * does not compare the pixel bytes with the stated size, which lets tests describe truncated or
 * oversized pictures.
 */
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/IntTypes.h"
#include "support/FuzzSeeds.h"

// Small TGA files built byte by byte, so that each test shows the bytes it reads.
inline std::vector<u8> MakeTga(u8 imageType, u16 width, u16 height, u8 bitsPerPixel, u8 descriptor,
                               const std::string& id, const std::vector<u8>& pixelBytes) {
    // The fixed header is 18 bytes, with 16-bit values low byte first: a width of 0x0102 is stored
    // as 02 01. The ID length has one byte, so an ID can have at most 255 characters.
    std::vector<u8> bytes = {static_cast<u8>(id.size()),
                             0,
                             imageType,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             static_cast<u8>(width),
                             static_cast<u8>(width >> 8),
                             static_cast<u8>(height),
                             static_cast<u8>(height >> 8),
                             bitsPerPixel,
                             descriptor};
    bytes.reserve(bytes.size() + id.size() + pixelBytes.size());
    for (char c : id) {
        bytes.push_back(static_cast<u8>(c));
    }
    for (u8 b : pixelBytes) {
        bytes.push_back(b);
    }
    return bytes;
}

inline void WriteBytes(const std::string& path, const std::vector<u8>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
        // An empty vector may have a null data pointer. Skipping the write still leaves a file of
        // zero bytes, which some cases need.
        if (!bytes.empty()) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        }
        std::fclose(file);
    }
}

inline std::vector<u8> ReadBytes(const std::string& path) {
    std::vector<u8> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return bytes;
    }
    // The result stays an int until it has been compared with EOF, so a 0xFF byte does not end the
    // loop early.
    for (int c; (c = std::fgetc(file)) != EOF;) {
        bytes.push_back(static_cast<u8>(c));
    }
    std::fclose(file);
    return bytes;
}

// A scratch file under the build tree.
inline std::string ScratchPath(const std::string& name) {
    return std::string(BREVANTI_BINARY_DIR) + "/test-output/image/" + name;
}
