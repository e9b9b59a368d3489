#pragma once

// Files a test writes and reads back under the build's test-output/.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/IntTypes.h"

// test-output/GROUP/TEST, made when missing: a folder per test, since CTest runs
// them side by side.
inline std::filesystem::path TestFolder(const char* group) {
    const std::filesystem::path dir = std::filesystem::path(BREVANTI_BINARY_DIR) / "test-output" /
                                      group /
                                      testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    return dir;
}

// The whole file; empty when it cannot be read.
inline std::vector<u8> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<u8>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
