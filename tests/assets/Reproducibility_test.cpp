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
const std::string kTextPageFontPath = kAssets + "/textpage/font.txt";
const char* const kTextPageFont = kTextPageFontPath.c_str();

// Thirty-seven paragraphs of one word each: with the gaps between them, 73 page lines.
std::string OverfullPage() {
    std::string text;
    for (int i = 0; i < 37; ++i)
        text += "word\n\n";
    return text;
}
const std::string kOverfullPage = OverfullPage();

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

// Runs a generator with its output and messages in files; returns its exit status. (The
// text page's maker takes its font where the others take the kind of picture.)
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
        {"dna.svx", 128110, 0x2e86e5647ee064e8ull},
        {"cubo.svx", 119663, 0x4d4713c3510eb596ull},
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
        // A line or a setting the generator does not know would change nothing, quietly.
        {"brevanti_pictures", "cube_map", "glas size=256\n",
         ":1: unknown line 'glas' (the lines here are glass)"},
        {"brevanti_pictures", "bump",
         "picture width=256 height=33 heigth=40\nradii 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 "
         "2 2 2 2 2 2 2 2 2 2 2\n",
         ":1: picture has no setting heigth="},
        {"brevanti_scenes", "dna", "scene ambient=#000000 background=#000000\ncamra name=C\n",
         ":2: unknown line 'camra'"},
        // What the file lacks or holds twice is named by the file, or the second line.
        {"brevanti_pictures", "font", "cells ink=10 pen=0 baseline=12\n", ": no 'set' line"},
        {"brevanti_scenes", "dna", "scene ambient=#000000 background=#000000\n",
         ": no 'helix' line"},
        // A value out of its range is named as the source wrote it.
        {"brevanti_scenes", "cubo",
         "scene ambient=#000000 background=#000000\nplace shown=0,0,0 moved=0,0,0\n"
         "cube name=C size=45 rounding=0.9 panel=0.56 panelHeight=0.07 panelBevel=0.1 inset=0.3 "
         "insetDepth=0.05 grid=4 roundingRows=3\n",
         ":3: cube rounding=0.9: rounding lies between 0 and 0.5"},
        {"brevanti_scenes", "cubo",
         "scene ambient=#000000 background=#000000\nplace shown=0,0,0 moved=0,0,0\n"
         "cube name=C size=45 rounding=0.22 panel=0.3 panelHeight=0.07 panelBevel=0.1 "
         "inset=0.3 insetDepth=0.05 grid=4 roundingRows=3\n",
         ":3: cube inset=0.3 panelBevel=0.1 panel=0.3: the inset sits inside the panel"},
        {"brevanti_pictures", "font", "cells ink=10 pen=0 baseline=12\ncells ink=9\n",
         ":2: a second 'cells' line (the first is at "},
        // The logo: text must fit the square the part shows, in glyphs its font has.
        {"brevanti_pictures", "logo",
         "picture size=256 visible=248\n"
         "text \"BREVANTI BREVANTI\" font=DejaVuSans-Bold.ttf size=40 y=100 top=#ffffff\n",
         ":2: the text is "},
        {"brevanti_pictures", "logo",
         "picture size=256 visible=248\n"
         "text \"Low\" font=DejaVuSans-Bold.ttf size=40 y=260 top=#ffffff\n",
         ":2: the text's ink runs from row "},
        {"brevanti_pictures", "logo",
         "picture size=256 visible=248\n"
         "text \"\xE4\xB8\xAD\" font=DejaVuSans-Bold.ttf size=40 y=100 top=#ffffff\n",
         ":2: DejaVuSans-Bold.ttf has no glyph for '\xE4\xB8\xAD' (U+4E2D)"},
        {"brevanti_pictures", "logo",
         "picture size=256 visible=248\ntext \"A\" font=Nope.ttf size=40 y=100 top=#ffffff\n",
         ":2: /usr/share/fonts/truetype/dejavu/Nope.ttf: not a font file FreeType can open"},
        // The text page's prose (the font is the show's own).
        {"textpage", kTextPageFont, "Hello\n\nA caf\xC3\xA9 here\n",
         ":3: the font has no glyph for '\xC3\xA9' (U+00E9)"},
        {"textpage", kTextPageFont,
         "fine\nnot\x01"
         "fine\n",
         ":2: the font has no glyph for U+0001"},
        {"textpage", kTextPageFont,
         "a\nwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\n",
         ":2: the word 'wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww' "
         "is "},
        {"textpage", kTextPageFont, kOverfullPage.c_str(),
         ":37: the prose runs off the page here: 36 lines fit it"},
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
