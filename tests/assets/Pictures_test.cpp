// The show's pictures as the show reads them: through the TGA module, from build/data/.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "image/Tga.h"

namespace {

struct Picture {
    TgaImage img;
    bool loaded = false;
    explicit Picture(const std::string& name) {
        TgaInit(&img);
        loaded = TgaLoad((std::string("data/") + name).c_str(), &img);
    }
    ~Picture() { TgaFree(&img); }
    u32 At(int x, int y) const { return img.image.pixels[y * img.image.width + x]; }
    int Brightest(int x, int y) const {
        u32 p = At(x, y);
        return std::max({int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)});
    }
};

TEST(Pictures, EachLoadsThroughTheTgaModuleAsA24BitPictureOfItsSize) {
    struct Case {
        const char* name;
        int width, height;
    } cases[] = {
        {"Font.fnt", 256, 256},
        {"logo.tga", 256, 256},
        {"cube_map.tga", 256, 256},
        {"bump.tga", 256, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture(c.name);
        ASSERT_TRUE(picture.loaded);
        EXPECT_EQ(picture.img.image.width, c.width);
        EXPECT_EQ(picture.img.image.height, c.height);
        // 24 bits: no alpha, which the parts would otherwise blend the pictures by.
        EXPECT_EQ(picture.img.bitsPerPixel, 24);
        for (int i = 0; i < c.width * c.height; ++i)
            ASSERT_EQ(picture.img.image.pixels[i] >> 24, 0u) << "pixel " << i;
    }
}

// Ink of a font cell as it is meant to be seen: the brightest channel of each
// pixel, with the picture (stored upside down, as the glyph lists read it) turned
// the right way up, so y runs down from the top of the glyph.
struct Cell {
    int inkPixels = 0;
    int rightmostInk = -1;
    int borderInk = 0; // the outer rows and the first column
    std::vector<int> levels;
};

Cell ReadCell(const Picture& font, int cell) {
    Cell c;
    int x0 = cell % 16 * 16, y0 = cell / 16 * 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int v = font.Brightest(x0 + x, 255 - (y0 + y));
            c.levels.push_back(v);
            if (v > 48) {
                ++c.inkPixels;
                c.rightmostInk = std::max(c.rightmostInk, x);
            }
            if (v > 0 && (x == 0 || y == 0 || y == 15))
                ++c.borderInk;
        }
    return c;
}

TEST(Pictures, FontHoldsTwoStylesOfCodes32To127InsideClearBordersOfEachCell) {
    Picture font("Font.fnt");
    ASSERT_TRUE(font.loaded);
    for (int set = 0; set < 2; ++set)
        for (int code = 32; code <= 127; ++code) {
            SCOPED_TRACE("set " + std::to_string(set) + " code " + std::to_string(code));
            Cell cell = ReadCell(font, 128 * set + code - 32);
            // Filtering blends a cell's border texels into its neighbours' squares.
            EXPECT_EQ(cell.borderInk, 0);
            if (code == 32 || code == 127) {
                EXPECT_EQ(cell.inkPixels, 0); // space and DEL draw nothing
                continue;
            }
            // Every printable code has a glyph that a 10-unit pen advance does not cut.
            EXPECT_GT(cell.inkPixels, 2);
            EXPECT_LE(cell.rightmostInk, 10);
        }
    // The second set is another style, not a copy; the cells after each set stay black.
    int differing = 0;
    for (int code = 33; code < 127; ++code)
        if (ReadCell(font, code - 32).levels != ReadCell(font, 128 + code - 32).levels)
            ++differing;
    EXPECT_EQ(differing, 127 - 33);
    for (int cell : {96, 100, 127, 224, 240, 255})
        EXPECT_EQ(ReadCell(font, cell).inkPixels, 0) << "cell " << cell;
}

TEST(Pictures, LogoIsLightOnBlackInsideTheSquareTheTilesShow) {
    Picture logo("logo.tga");
    ASSERT_TRUE(logo.loaded);
    int lit = 0, brightest = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            int v = logo.Brightest(x, y);
            brightest = std::max(brightest, v);
            if (v > 32)
                ++lit;
            // The 31 x 31 tiles of 8 pixels never show the last 8 columns and rows.
            if (x >= 248 || y >= 248) {
                ASSERT_EQ(v, 0) << x << "," << y;
            }
        }
    EXPECT_GT(brightest, 240);
    EXPECT_GT(lit, 256 * 256 / 20); // a logo, not a speck...
    EXPECT_LT(lit, 256 * 256 / 2);  // ...on black
    EXPECT_EQ(logo.Brightest(0, 0), 0);
}

TEST(Pictures, CubeSkinIsClearGlassWithALightRim) {
    Picture skin("cube_map.tga");
    ASSERT_TRUE(skin.loaded);
    // Added onto the picture: the middle of a face must stay dark to be seen through,
    // the rim light to show the cube's edges.
    EXPECT_LT(skin.Brightest(128, 128), 60);
    for (int i : {2, 64, 128, 192, 253}) {
        EXPECT_GT(skin.Brightest(i, 1), 150) << i;
        EXPECT_GT(skin.Brightest(1, i), 150) << i;
    }
}

std::vector<float> SourceRadii() {
    std::ifstream in(std::string(BREVANTI_SOURCE_DIR) + "/assets/bump/bump.txt");
    std::vector<float> radii;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word != "radii")
            continue;
        float r;
        while (words >> r)
            radii.push_back(r);
    }
    return radii;
}

TEST(Pictures, BumpProfileIsTheSourceRadiiAnIrregularRingBetween12And25) {
    Picture bump("bump.tga");
    ASSERT_TRUE(bump.loaded);
    std::vector<float> expected = SourceRadii();
    ASSERT_EQ(expected.size(), 32u);
    std::vector<float> radii;
    // The logo part reads pixel 1 + 256 (m + 1): column 1 of rows 1 to 32, red / 100.
    for (int m = 0; m < 32; ++m)
        radii.push_back(float(bump.img.image.pixels[1 + 256 * (m + 1)] >> 16 & 255) / 100);
    int peaks = 0;
    for (int m = 0; m < 32; ++m) {
        EXPECT_NEAR(radii[m], expected[m], 0.006f) << m;
        EXPECT_GE(radii[m], 1.2f);
        EXPECT_LE(radii[m], 2.5f);
        if (radii[m] > radii[(m + 31) % 32] && radii[m] >= radii[(m + 1) % 32])
            ++peaks;
    }
    EXPECT_GE(peaks, 3);
    EXPECT_GT(*std::max_element(radii.begin(), radii.end()) -
                  *std::min_element(radii.begin(), radii.end()),
              0.8f);
}

} // namespace
