// The real show over damaged data: each data file missing in turn, and mutants of
// each (bits flipped, bytes overwritten, cut short, bytes inserted, removed or
// repeated, sizes and counts set to edge values). Every run plays a few seconds
// of each part on the virtual clock and must end by itself past the end of the
// show with exit code 0: a damaged file is a missing piece, never a crash, a
// hang or a read out of bounds (the sanitizer build runs these too).
//
// BREVANTI_SOAK_MUTANTS (default 3) mutants of each file are made from seeds
// counted up from BREVANTI_SOAK_SEED (default 1); scripts/soak.sh runs hundreds.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/ShowRuns.h"

namespace {

constexpr double kSecondsOfEachPart = 1.0;

long Setting(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : fallback;
}

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// One mutation of the kinds a damaged disk, a cut download or a bad tool make.
std::vector<unsigned char> Mutate(std::vector<unsigned char> bytes, std::uint64_t seed,
                                  std::string* what) {
    std::mt19937_64 random(seed);
    auto below = [&](std::size_t n) { return n == 0 ? 0 : std::size_t(random() % n); };
    // Most of what a reader decides lies in the first bytes: aim there half the time.
    auto place = [&] {
        return random() % 2 ? below(std::min<std::size_t>(bytes.size(), 64)) : below(bytes.size());
    };
    const int kind = int(random() % 7);
    switch (kind) {
    case 0: {
        const int flips = 1 + int(random() % 8);
        for (int i = 0; i < flips && !bytes.empty(); ++i) {
            bytes[place()] ^= static_cast<unsigned char>(1u << (random() % 8));
        }
        *what = std::to_string(flips) + " bits flipped";
        break;
    }
    case 1: {
        const int count = 1 + int(random() % 16);
        for (int i = 0; i < count && !bytes.empty(); ++i) {
            bytes[place()] = static_cast<unsigned char>(random());
        }
        *what = std::to_string(count) + " bytes overwritten";
        break;
    }
    case 2:
        bytes.resize(below(bytes.size()));
        *what = "cut to " + std::to_string(bytes.size()) + " bytes";
        break;
    case 3: {
        const std::size_t at = place();
        const std::size_t count = 1 + below(64);
        std::vector<unsigned char> inserted(count);
        for (unsigned char& b : inserted) {
            b = static_cast<unsigned char>(random());
        }
        bytes.insert(bytes.begin() + std::ptrdiff_t(at), inserted.begin(), inserted.end());
        *what = std::to_string(count) + " bytes inserted at " + std::to_string(at);
        break;
    }
    case 4: {
        const std::size_t at = place();
        const std::size_t count = std::min(bytes.size() - at, 1 + below(256));
        bytes.erase(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + count));
        *what = std::to_string(count) + " bytes removed at " + std::to_string(at);
        break;
    }
    case 5: {
        const std::size_t at = place();
        const std::size_t count = std::min(bytes.size() - at, 1 + below(512));
        std::vector<unsigned char> run(bytes.begin() + std::ptrdiff_t(at),
                                       bytes.begin() + std::ptrdiff_t(at + count));
        bytes.insert(bytes.begin() + std::ptrdiff_t(at), run.begin(), run.end());
        *what = std::to_string(count) + " bytes repeated at " + std::to_string(at);
        break;
    }
    default: {
        // A size, count or offset word set to an edge value.
        const std::uint32_t edges[] = {0,
                                       1,
                                       0x7F,
                                       0x80,
                                       0xFF,
                                       0xFFFF,
                                       0x10000,
                                       0x7FFFFFFF,
                                       0x80000000,
                                       0xFFFFFFFF,
                                       std::uint32_t(bytes.size()),
                                       std::uint32_t(bytes.size() + 1)};
        const std::uint32_t value = edges[below(std::size(edges))];
        const std::size_t width = random() % 2 ? 2 : 4;
        const std::size_t at = bytes.size() > width ? place() % (bytes.size() - width) : 0;
        for (std::size_t i = 0; i < width && at + i < bytes.size(); ++i) {
            bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
        }
        *what = "the " + std::to_string(width * 8) + "-bit word at " + std::to_string(at) +
                " set to " + std::to_string(value);
        break;
    }
    }
    return bytes;
}

// The same mutants of a file on every build and machine.
std::uint64_t MutantSeed(const char* file, long seed) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char* c = file; *c != '\0'; ++c) {
        hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    }
    return hash ^ (std::uint64_t(seed) * 0x9E3779B97F4A7C15ull);
}

std::string FileName(const testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (c == '.') {
            c = '_';
        }
    }
    return name;
}

class DamagedData : public testing::TestWithParam<const char*> {};

TEST_P(DamagedData, WithTheFileMissingTheShowPlaysToItsEnd) {
    DataCopy data;
    std::filesystem::remove(data.File(GetParam()));
    const ShowRun run = PlayPartsOfTheShow(kSecondsOfEachPart);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_GT(run.lastSeconds, 161.0);
    EXPECT_EQ(run.sceneMessages, 0); // a scene file that is not there is not reported
}

TEST_P(DamagedData, MutantsOfTheFileArePlayedPastOrLeftOut) {
    DataCopy data;
    const std::string path = data.File(GetParam());
    const std::vector<unsigned char> good = ReadAll(path);
    ASSERT_FALSE(good.empty());
    const long count = Setting("BREVANTI_SOAK_MUTANTS", 3);
    const long first = Setting("BREVANTI_SOAK_SEED", 1);
    for (long seed = first; seed < first + count; ++seed) {
        std::string what;
        WriteAll(path, Mutate(good, MutantSeed(GetParam(), seed), &what));
        SCOPED_TRACE(std::string(GetParam()) + " mutant " + std::to_string(seed) + ": " + what);
        const ShowRun run = PlayPartsOfTheShow(kSecondsOfEachPart);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_GT(run.lastSeconds, 161.0);
        if (HasFailure()) {
            break; // the seed and the mutation are in the trace
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedData, testing::ValuesIn(kShowDataFiles), FileName);

} // namespace
