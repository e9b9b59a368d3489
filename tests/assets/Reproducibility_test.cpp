// The generators of the show's data: the same sources give the same bytes on every run
// (and the files in build/data/ are those bytes; for the scene files, known bytes), and a
// source they cannot follow stops them with a message naming the line, instead of a data
// file that quietly differs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/Png.h"

namespace {

namespace fs = std::filesystem;

const std::string kBinary = BREVANTI_BINARY_DIR;
const std::string kAssets = std::string(BREVANTI_SOURCE_DIR) + "/assets";

std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// FNV-1a over a file's bytes.
unsigned long long Digest(const std::vector<char>& bytes) {
    unsigned long long hash = 1469598103934665603ull;
    for (char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Runs a generator with its output and messages in files; returns its exit status.
int RunGenerator(const std::string& program, const std::string& kind, const std::string& source,
                 const std::string& output, const std::string& messages) {
    std::string command = "'" + kBinary + "/" + program + "' " + kind + " '" + source + "' '" +
                          output + "' > '" + messages + "' 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Generated {
    const char* program;
    const char* kind;
    const char* source;
    const char* output;
};

const Generated kFiles[] = {
    {"brevanti_pictures", "font", "font/font.txt", "Font.fnt"},
    {"brevanti_pictures", "logo", "logo/logo.txt", "logo.tga"},
    {"brevanti_pictures", "cube_map", "cube_map/cube_map.txt", "cube_map.tga"},
    {"brevanti_pictures", "bump", "bump/bump.txt", "bump.tga"},
    {"brevanti_scenes", "dna", "scenes/dna.txt", "dna.svx"},
    {"brevanti_scenes", "cubo", "scenes/cubo.txt", "cubo.svx"},
};

TEST(Reproducibility, EveryDataFileComesOutByteForByteTheSameOnEveryRun) {
    fs::path dir = fs::path(TestOutputPath("reproducibility"));
    fs::create_directories(dir);
    for (const Generated& g : kFiles) {
        SCOPED_TRACE(g.output);
        std::string first = (dir / (std::string("1_") + g.output)).string();
        std::string second = (dir / (std::string("2_") + g.output)).string();
        std::string log = (dir / "messages.txt").string();
        ASSERT_EQ(RunGenerator(g.program, g.kind, kAssets + "/" + g.source, first, log), 0);
        ASSERT_EQ(RunGenerator(g.program, g.kind, kAssets + "/" + g.source, second, log), 0);
        std::vector<char> bytes = Bytes(first);
        EXPECT_GT(bytes.size(), 1000u);
        EXPECT_TRUE(bytes == Bytes(second));
        EXPECT_TRUE(bytes == Bytes(kBinary + "/data/" + g.output));
    }
}

// The scene files as the show has them: a change to the scene maker or to the scene file
// writer that moves one byte of them shows here. When the scenes are changed on purpose,
// these are the numbers to renew.
TEST(Reproducibility, SceneFilesKeepTheirBytes) {
    struct Golden {
        const char* output;
        std::size_t size;
        unsigned long long digest;
    } goldens[] = {
        {"dna.svx", 109286, 0x5afcdfcbefa6df6full},
        {"cubo.svx", 119663, 0x8fac769ba069dad2ull},
    };
    for (const Golden& golden : goldens) {
        SCOPED_TRACE(golden.output);
        std::vector<char> bytes = Bytes(kBinary + "/data/" + golden.output);
        EXPECT_EQ(bytes.size(), golden.size);
        EXPECT_EQ(Digest(bytes), golden.digest) << std::hex << "0x" << Digest(bytes) << "ull";
    }
}

TEST(Reproducibility, ASourceWithAMistakeStopsTheGeneratorAtItsLine) {
    fs::path dir = fs::path(TestOutputPath("broken-sources"));
    fs::create_directories(dir);
    struct Case {
        const char* program;
        const char* kind;
        const char* text;
        const char* expected; // in the message, after "file:line"
    } cases[] = {
        {"brevanti_pictures", "bump", "picture width=256 height=33\nradii 2 2 2\n",
         ":2: the ring has 32 radii"},
        {"brevanti_pictures", "bump",
         "picture width=256 height=33\nradii 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 "
         "2 2 2 2 2 2 2.6\n",
         ":2: radii are stored as red / 100"},
        {"brevanti_pictures", "cube_map",
         "glass size=256 body=#08142 rim=#4aa8ff rimWidth=7 frame=#bfe6ff frameInset=18 "
         "frameWidth=2 sheen=#3a5a80 sheenWidth=26 sparkle=#ffffff\n",
         ":1 (body): a colour is written #rrggbb"},
        {"brevanti_pictures", "font", "cells ink=12 pen=0 baseline=12\n",
         ":1: glyphs must stay inside the first 11 columns"},
        {"brevanti_scenes", "cubo",
         "scene ambient=#000000 background=#000000\n"
         "light name=L kind=lamp position=0,0,0 colour=#ffffff\n",
         ":2: a light is kind=omni or kind=spot"},
        {"brevanti_scenes", "dna",
         "scene ambient=#000000 background=#000000\n"
         "camera name=C eye=0,0 target=0,0,-1 fov=45 near=1 far=9\n",
         ":2 (eye): a point is written x,y,z"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string source = (dir / ("source" + std::to_string(n) + ".txt")).string();
        std::string output = (dir / ("output" + std::to_string(n++))).string();
        std::string log = (dir / "messages.txt").string();
        std::ofstream(source) << c.text;
        fs::remove(output);
        EXPECT_EQ(RunGenerator(c.program, c.kind, source, output, log), 1);
        std::vector<char> message = Bytes(log);
        std::string text(message.begin(), message.end());
        EXPECT_NE(text.find(source + c.expected), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(output));
    }
}

} // namespace
