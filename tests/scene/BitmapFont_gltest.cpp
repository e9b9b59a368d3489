#include "scene/BitmapFont.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/HeadlessGl.h"
#include "support/Png.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Rgb {
    u8 r, g, b;
    bool operator==(const Rgb&) const = default;
};

// A colour no two cells share, so a pixel tells which cell it was drawn from.
Rgb CellColor(int cell) {
    return {u8(cell), u8(255 - cell), u8(0x40 + (cell & 0x3F))};
}

// Writes a 32-bit top-down TGA. pixelOf(x, y) gives the colour of picture column x,
// row y (row 0 at the top of the picture as stored).
std::string WriteTga(const std::string& name, int w, int h,
                     const std::function<Rgb(int, int)>& pixelOf) {
    // Tests run as parallel processes: each writes pictures of its own.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string path = TestOutputPath(test + "_" + name);
    FILE* file = std::fopen(path.c_str(), "wb");
    const u8 header[18] = {0, 0, 2, 0,     0,          0,     0,          0,  0,
                           0, 0, 0, u8(w), u8(w >> 8), u8(h), u8(h >> 8), 32, 0x28};
    std::fwrite(header, 1, sizeof header, file);
    std::vector<u8> row(std::size_t(w) * 4);
    for (int y = 0; y < h && w > 0; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgb c = pixelOf(x, y);
            row[std::size_t(x) * 4 + 0] = c.b;
            row[std::size_t(x) * 4 + 1] = c.g;
            row[std::size_t(x) * 4 + 2] = c.r;
            row[std::size_t(x) * 4 + 3] = 255;
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    std::fclose(file);
    return path;
}

// Font pictures are stored upside down: the store goes to OpenGL top row first,
// at t = 0, while the glyph lists look for cell row 0 near t = 1. pixelOf gives
// the picture as it is meant to be seen; the file holds it turned over.
std::string WriteFontTga(const std::string& name, int w, int h,
                         const std::function<Rgb(int, int)>& pixelOf) {
    return WriteTga(name, w, h, [&pixelOf, h](int x, int y) { return pixelOf(x, h - 1 - y); });
}

// The glyph grid as anyone draws it: 16 x 16 cells, cell 0 at the top left.
std::string WriteGridFont(int w = 256, int h = 256) {
    return WriteFontTga("font_grid.tga", w, h,
                        [w, h](int x, int y) { return CellColor((y * 16 / h) * 16 + x * 16 / w); });
}

// An upright "F" in a 16 x 16 glyph, x to the right, y down from the glyph's top:
// it shows at a glance whether glyphs come out mirrored or upside down.
bool FShape(int x, int y) {
    const bool stem = x >= 3 && x <= 5 && y >= 2 && y <= 13;
    const bool topBar = y >= 2 && y <= 4 && x >= 3 && x <= 12;
    const bool midBar = y >= 7 && y <= 8 && x >= 3 && x <= 9;
    return stem || topBar || midBar;
}

// Every cell an upright F in the cell's colour.
std::string WriteLetterFont() {
    return WriteFontTga("font_letters.tga", 256, 256, [](int x, int y) {
        return FShape(x % 16, y % 16) ? CellColor((y / 16) * 16 + x / 16) : Rgb{0, 0, 0};
    });
}

class BitmapFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glEnable(GL_TEXTURE_2D);
        glColor3f(1, 1, 1);
    }

    std::vector<u32> Frame() { return ReadFramebufferRgba(kWidth, kHeight); }

    std::vector<u32> PrintFrame(BitmapFont& font, double x, double y, float scale, const char* text,
                                int set) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        font.Print(x, y, scale, text, set);
        return Frame();
    }

    static Rgb At(const std::vector<u32>& frame, int x, int y) {
        const u32 p = frame[std::size_t(y) * kWidth + x];
        return {u8(p), u8(p >> 8), u8(p >> 16)};
    }

    struct Box {
        int left = kWidth, right = -1, bottom = kHeight, top = -1;
        int Width() const { return right - left + 1; }
        int Height() const { return top - bottom + 1; }
    };

    // The bounds of the pixels with any channel at least minimum.
    static Box Drawn(const std::vector<u32>& frame, int minimum = 1) {
        Box box;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgb c = At(frame, x, y);
                if (std::max({c.r, c.g, c.b}) >= minimum) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.bottom = std::min(box.bottom, y);
                    box.top = std::max(box.top, y);
                }
            }
        }
        return box;
    }

    HeadlessGl gl{kWidth, kHeight};
};

TEST_F(BitmapFontTest, CharactersComeFromTheCellsOfTheirSet) {
    BitmapFont font;
    ASSERT_TRUE(font.Build(WriteGridFont().c_str()));
    struct Case {
        const char* text;
        int set;
        int cell;
    };
    const Case cases[] = {
        {" ", 0, 0},     // space: column 0, row 0, touching s = 0 and t = 1
        {"A", 0, 33},    // 65 - 32
        {"~", 0, 94},    // 126 - 32
        {" ", 1, 128},   // 32 + 96
        {"A", 1, 161},   // 65 + 96
        {"A", 5, 161},   // sets above 1 print as set 1
        {"0", 100, 144}, // 48 + 96
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' set " + std::to_string(c.set));
        const auto frame = PrintFrame(font, 100, 200, 1.0f, c.text, c.set);
        // The centre of the 16 x 16 square shows the middle texel of its cell.
        EXPECT_EQ(At(frame, 108, 208), CellColor(c.cell));
        const Box box = Drawn(frame);
        EXPECT_EQ(box.left, 100);
        EXPECT_EQ(box.bottom, 200);
        EXPECT_EQ(box.Width(), 16);
        EXPECT_EQ(box.Height(), 16);
    }
    font.Kill();
}

TEST_F(BitmapFontTest, SetFivePrintsExactlyAsSetOne) {
    BitmapFont font;
    ASSERT_TRUE(font.Build(WriteGridFont().c_str()));
    const auto setOne = PrintFrame(font, 37, 91, 1.5f, "Brevanti 2026!", 1);
    const auto setFive = PrintFrame(font, 37, 91, 1.5f, "Brevanti 2026!", 5);
    const auto setZero = PrintFrame(font, 37, 91, 1.5f, "Brevanti 2026!", 0);
    EXPECT_TRUE(setOne == setFive);
    EXPECT_FALSE(setOne == setZero);
    font.Kill();
}

TEST_F(BitmapFontTest, ThePenAdvancesTenUnitsTimesTheScale) {
    BitmapFont font;
    ASSERT_TRUE(font.Build(WriteGridFont().c_str()));
    struct Case {
        const char* text;
        float scale;
        int width;  // 16-unit glyphs, pen 10 units per character
        int height; // 16 units
    };
    const Case cases[] = {
        {"A", 1.0f, 16, 16},   {"AB", 1.0f, 26, 16}, {"ABCDE", 1.0f, 56, 16},
        {"A", 2.0f, 32, 32},   {"AB", 2.0f, 52, 32}, {"ABCDE", 2.0f, 112, 32},
        {"ABCD", 0.5f, 23, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at scale " + std::to_string(c.scale));
        const Box box = Drawn(PrintFrame(font, 50, 60, c.scale, c.text, 0));
        EXPECT_EQ(box.left, 50);
        EXPECT_EQ(box.bottom, 60);
        EXPECT_EQ(box.Width(), c.width);
        EXPECT_EQ(box.Height(), c.height);
    }
    // Each glyph overlaps the one before: the second character starts one advance on.
    const auto frame = PrintFrame(font, 50, 60, 2.0f, "AB", 0);
    EXPECT_EQ(At(frame, 69, 76), CellColor(33));
    EXPECT_EQ(At(frame, 70 + 16, 76), CellColor(34));
    font.Kill();
}

TEST_F(BitmapFontTest, DepthTestingIsOnAfterEveryPrint) {
    BitmapFont loaded;
    ASSERT_TRUE(loaded.Build(WriteGridFont().c_str()));
    BitmapFont missing;
    ASSERT_FALSE(missing.Build("no-such-dir/Font.fnt"));
    struct Case {
        BitmapFont* font;
        const char* text;
        bool depthBefore;
    };
    const Case cases[] = {
        {&loaded, "", false},  {&loaded, "", true},   {&loaded, "Hi", false},
        {&loaded, "Hi", true}, {&missing, "", false}, {&missing, "Hi", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font == &loaded ? "loaded" : "missing") + " '" + c.text +
                     "' depth before " + std::to_string(c.depthBefore));
        c.depthBefore ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        c.font->Print(10, 10, 1.0f, c.text, 0);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    }
    loaded.Kill();
}

TEST_F(BitmapFontTest, PrintLeavesBothMatricesAsFoundWithModelviewSelected) {
    BitmapFont font;
    ASSERT_TRUE(font.Build(WriteGridFont().c_str()));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    GLfloat projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);

    glMatrixMode(GL_PROJECTION); // selected by the caller, still modelview afterwards
    font.Print(5, 5, 2.0f, "matrix", 1);

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat projectionAfter[16], modelviewAfter[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelviewAfter);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(projectionAfter[i], projection[i]) << i;
        EXPECT_EQ(modelviewAfter[i], modelview[i]) << i;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    font.Kill();
}

TEST_F(BitmapFontTest, AnUnusablePictureGivesAFontThatPrintsNothing) {
    const std::string tooLarge = WriteTga("font_too_large.tga", 1024, 257, [](int, int) {
        return Rgb{255, 255, 255};
    });
    const std::string empty = WriteTga("font_empty.tga", 0, 256, [](int, int) {
        return Rgb{255, 255, 255};
    });
    struct Case {
        const char* what;
        std::string path;
        std::string says; // on standard error; the reader's own words go elsewhere
    };
    const Case cases[] = {
        {"missing file", "no-such-dir/Font.fnt", ""},
        {"larger than a texture store", tooLarge,
         "Font: " + tooLarge + " is 1024 x 257 pixels, more than a texture holds\n"},
        {"no pixels", empty, "Font: " + empty + " is 0 x 256 pixels, an empty picture\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BitmapFont font;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(font.Build(c.path.c_str()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.says);
        EXPECT_EQ(font.image, nullptr);
        EXPECT_EQ(font.texture, nullptr);
        EXPECT_EQ(font.listBase, 0u);
        const Box box = Drawn(PrintFrame(font, 100, 100, 1.0f, "nothing at all", 0));
        EXPECT_EQ(box.right, -1);
        font.Kill(); // harmless: there are no lists
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(BitmapFontTest, KillReleasesTheFontsOwnListsOnly) {
    BitmapFont first, second;
    ASSERT_TRUE(first.Build(WriteGridFont().c_str()));
    ASSERT_TRUE(second.Build(WriteGridFont().c_str()));
    const u32 firstBase = first.listBase, secondBase = second.listBase;
    EXPECT_NE(firstBase, secondBase);
    second.Kill();
    EXPECT_FALSE(glIsList(secondBase));
    EXPECT_FALSE(glIsList(secondBase + 255));
    EXPECT_TRUE(glIsList(firstBase));
    EXPECT_TRUE(glIsList(firstBase + 255));
    // The font built first still prints its own glyphs.
    const auto frame = PrintFrame(first, 100, 200, 1.0f, "A", 0);
    EXPECT_EQ(At(frame, 108, 208), CellColor(33));
    first.Kill();
    first.Kill(); // a second Kill deletes nothing more
    EXPECT_FALSE(glIsList(firstBase));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(BitmapFontTest, APictureOtherThan256SquareKeepsItsColoursEverywhere) {
    // 512 x 256 holds twice the 65536 pixels of the default texture size: every one of
    // them must reach OpenGL in red, green, blue order.
    BitmapFont font;
    ASSERT_TRUE(font.Build(WriteGridFont(512, 256).c_str()));
    for (int cell : {0, 33, 95, 128, 161, 223}) {
        SCOPED_TRACE(cell);
        const char text[2] = {char(cell < 128 ? cell + 32 : cell - 96), 0};
        const auto frame = PrintFrame(font, 100, 200, 1.0f, text, cell < 128 ? 0 : 1);
        EXPECT_EQ(At(frame, 108, 208), CellColor(cell));
    }
    font.Kill();
}

TEST_F(BitmapFontTest, AGlyphStandsUprightWithItsPictureCellAtTheLeft) {
    BitmapFont font;
    ASSERT_TRUE(font.Build(WriteLetterFont().c_str()));
    const auto frame = PrintFrame(font, 100, 200, 1.0f, "A", 0);
    int wrong = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Rgb expected = FShape(x, y) ? CellColor(33) : Rgb{0, 0, 0};
            wrong += At(frame, 100 + x, 215 - y) == expected ? 0 : 1;
        }
    }
    EXPECT_EQ(wrong, 0);
    font.Kill();
}

TEST_F(BitmapFontTest, RendersLinesOfText) {
    BitmapFont font;
    ASSERT_TRUE(font.Build(WriteLetterFont().c_str()));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    font.Print(20, 400, 2.0f, "Brevanti set 0", 0);
    font.Print(20, 300, 1.7f, "Brevanti set 1", 1);
    font.Print(20, 200, 1.0f, " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0);
    const auto frame = Frame();
    EXPECT_TRUE(WriteRgbPng(TestOutputPath("bitmap_font_lines.png"), frame, kWidth, kHeight, true));
    EXPECT_GE(Drawn(frame).right, 0);
    font.Kill();
}

// The show's own font picture, made by the build: marks that sit low in a glyph
// must come out low, marks that sit high must come out high, in both sets.
TEST_F(BitmapFontTest, TheShowsFontPrintsUprightGlyphs) {
    BitmapFont font;
    font.Build(); // data/Font.fnt, relative to the build directory
    ASSERT_TRUE(font.Ready());
    struct Case {
        const char* text;
        int set;
        bool high;
    };
    const Case cases[] = {{"_", 0, false}, {"^", 0, true}, {"'", 0, true}, {",", 0, false},
                          {"_", 1, false}, {"^", 1, true}, {"'", 1, true}, {",", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' set " + std::to_string(c.set));
        // Ink only: at scale 2 the edge texels of neighbouring cells blend in faintly.
        const Box box = Drawn(PrintFrame(font, 100, 100, 2.0f, c.text, c.set), 96);
        ASSERT_GE(box.right, 0) << "nothing drawn";
        if (c.high) {
            EXPECT_GE(box.bottom, 100 + 16); // the glyph square spans y 100 to 131
        } else {
            EXPECT_LT(box.top, 100 + 16);
        }
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    font.Print(20, 420, 2.0f, "Brevanti by Selvane", 0);
    font.Print(20, 360, 1.7f, "Greetings: _^', {[(|)]}", 0);
    font.Print(20, 300, 1.5f, "The DNA part's line, set 1", 1);
    font.Print(20, 240, 1.0f, " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0);
    font.Print(20, 220, 1.0f, "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", 0);
    font.Print(20, 190, 1.0f, " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1);
    font.Print(20, 170, 1.0f, "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", 1);
    glDisable(GL_BLEND);
    EXPECT_TRUE(
        WriteRgbPng(TestOutputPath("bitmap_font_show.png"), Frame(), kWidth, kHeight, true));
    font.Kill();
}

} // namespace
