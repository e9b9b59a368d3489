/*
 * Checks the filters that rewrite a single texture layer, first at neutral settings and on flat
 * pictures, then pixel by pixel. As a filter overwrites its input, many tests fill a second layer
 * the same way and compute the expected pixels from that one. The blur tests also set different
 * routes to the same result against each other. Shift and the kernel tests wrap coordinates with a
 * bit mask, so the sizes they use must be powers of two.
 */
#include "texture/Filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "LayerFixtures.h"

namespace {

using texop::Red;

// Runs filters at settings that must change nothing, or that lead back to the start. Rotate90
// takes one less than the number of quarter turns, so 3 is a full circle. Flip reads the bits 0x01
// and 0x10, and 0xEE has neither, so its other bits must be ignored.
TEST(Filters, IdentityOperandsLeaveThePicture) {
    struct Case {
        const char* name;
        void (*apply)(TextureLayer&);
    } cases[] = {
        {"Blur 0 passes", [](TextureLayer& l) { texop::Blur(l, 0); }},
        {"Sharpen 0 passes", [](TextureLayer& l) { texop::Sharpen(l, 0); }},
        {"Pixelate 0", [](TextureLayer& l) { texop::Pixelate(l, 0); }},
        {"Brightness 128", [](TextureLayer& l) { texop::Brightness(l, 128); }},
        {"Contrast 128", [](TextureLayer& l) { texop::Contrast(l, 128); }},
        {"Posterize 0", [](TextureLayer& l) { texop::Posterize(l, 0); }},
        {"Jitter distance 0", [](TextureLayer& l) { texop::Jitter(l, 5, 0); }},
        {"Rotate90 four turns", [](TextureLayer& l) { texop::Rotate90(l, 3); }},
        {"Flip no flags", [](TextureLayer& l) { texop::Flip(l, 0xEE); }},
        {"Invert twice", [](TextureLayer& l) { texop::Invert(l), texop::Invert(l); }},
        {"BlurHorizontal 1", [](TextureLayer& l) { texop::BlurHorizontal(l, 1); }},
        {"BlurVertical 1", [](TextureLayer& l) { texop::BlurVertical(l, 1); }},
        {"Shift 0", [](TextureLayer& l) { texop::Shift(l, 0x8000); }},
    };
    for (const Case& c : cases) {
        TextureLayer layer;
        FillPattern(layer, 32, 16);
        const std::vector<u32> before = Pixels(layer);
        c.apply(layer);
        // The picture is wider than high, so a quarter turn too many or too few would already show
        // in the size.
        EXPECT_EQ(layer.width, 32) << c.name;
        EXPECT_EQ(layer.height, 16) << c.name;
        EXPECT_EQ(Pixels(layer), before) << c.name;
    }
}

// The flat colour has channels 64, 128 and 192. Brightness 255 adds 255 - 128 = 127, giving 191
// and twice the cap of 255. Greyscale gives their mean, 128. EdgeShade's row equals (v * 255) >>
// 8: 63, 127 and 191.
TEST(Filters, FlatPictures) {
    struct Case {
        const char* name;
        void (*apply)(TextureLayer&);
        u32 expected;
    } cases[] = {
        {"Blur keeps flat", [](TextureLayer& l) { texop::Blur(l, 37); }, 0x4080C0},
        {"EdgeDetect is black", [](TextureLayer& l) { texop::EdgeDetect(l); }, 0x000000},
        {"Emboss 0 is grey", [](TextureLayer& l) { texop::Emboss(l, 0); }, 0x808080},
        {"Emboss 7 is grey", [](TextureLayer& l) { texop::Emboss(l, 7); }, 0x808080},
        {"Emboss 9 is grey", [](TextureLayer& l) { texop::Emboss(l, 9); }, 0x808080},
        // A flat channel v becomes v + (v mod 4), capped.
        {"Sharpen one pass", [](TextureLayer& l) { texop::Sharpen(l, 1); }, 0x4080C0},
        {"Brightness 255", [](TextureLayer& l) { texop::Brightness(l, 255); }, 0xBFFFFF},
        {"Posterize 8 is black", [](TextureLayer& l) { texop::Posterize(l, 8); }, 0x000000},
        {"Greyscale", [](TextureLayer& l) { texop::Greyscale(l); }, 0x808080},
        {"EdgeShade with k 255", [](TextureLayer& l) { texop::EdgeShade(l); }, 0x3F7FBF},
    };
    for (const Case& c : cases) {
        TextureLayer layer;
        FillFlat(layer, 16, 16, 0x4080C0);
        c.apply(layer);
        EXPECT_EQ(Pixels(layer), std::vector<u32>(256, c.expected)) << c.name;
    }
    // The colour above has channels divisible by four, which Sharpen leaves alone, so this one has
    // remainders 1, 2 and 3. For 5 the filter gives 2 * 5 - 4 * (5 >> 2) = 6.
    TextureLayer odd;
    FillFlat(odd, 8, 8, 0x050607);
    texop::Sharpen(odd, 1);
    EXPECT_EQ(At(odd, 3, 3), 0x06080Au); // 5+1, 6+2, 7+3
}

TEST(Filters, EmptyLayerStaysEmpty) {
    void (*filters[])(TextureLayer&) = {
        [](TextureLayer& l) { texop::Blur(l, 3); },
        [](TextureLayer& l) { texop::Rotate90(l, 0); },
        [](TextureLayer& l) { texop::Twirl(l, 300); },
        [](TextureLayer& l) { texop::SineDistort(l, 1, 2, 3, 4, 5, 6, 7); },
        [](TextureLayer& l) { texop::EdgeShadeStrong(l); },
        [](TextureLayer& l) { texop::Pixelate(l, 4); },
    };
    for (auto filter : filters) {
        TextureLayer layer;
        // A pixel is set although the layer has no size; a filter that wrote without looking at
        // the size would change it.
        layer.pixels[0] = 0x123456;
        filter(layer);
        EXPECT_EQ(layer.width, 0);
        EXPECT_EQ(layer.height, 0);
        EXPECT_EQ(layer.pixels[0], 0x123456u);
    }
}

// With argument 4 the blocks are 16 pixels wide and high, and each takes the pixel 8 right and 8
// down from its corner. The block at (240, 16) therefore takes (248, 24).
TEST(Pixelate, BlocksTakeTheirCentrePixel) {
    TextureLayer layer;
    FillPattern(layer, 256, 256);
    TextureLayer input;
    FillPattern(input, 256, 256);
    texop::Pixelate(layer, 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(At(layer, x, y), At(input, 8, 8));
            ASSERT_EQ(At(layer, 240 + x, 16 + y), At(input, 248, 24));
        }
    }
}

TEST(Shift, MovesAndWraps) {
    TextureLayer input;
    FillPattern(input, 16, 8);
    // The top two bits of a code choose the direction: 00 and 01 along y, 10 and 11 along x, the
    // second of each pair reading from lower coordinates. The rest is the distance, wrapped to the
    // size: 0x8011 asks for 17 columns, which in a width of 16 is 1.
    struct Case {
        u16 code;
        int fromX, fromY; // result (x, y) = input (x + fromX, y + fromY), wrapped
    } cases[] = {{0x0001, 0, 1}, {0x4001, 0, -1}, {0x8001, 1, 0}, {0xC003, -3, 0}, {0x8011, 1, 0}};
    for (const Case& c : cases) {
        TextureLayer layer;
        FillPattern(layer, 16, 8);
        texop::Shift(layer, c.code);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The mask wraps negative coordinates as well: (0 - 3) & 15 = 13.
                ASSERT_EQ(At(layer, x, y), At(input, (x + c.fromX) & 15, (y + c.fromY) & 7))
                    << std::hex << c.code << " at " << std::dec << x << "," << y;
            }
        }
    }
}

TEST(Rotate90, TurnsCounterClockwiseAndSwapsTheSize) {
    TextureLayer input;
    FillPattern(input, 256, 128);
    TextureLayer layer;
    FillPattern(layer, 256, 128);
    texop::Rotate90(layer, 0);
    ASSERT_EQ(layer.width, 128);
    ASSERT_EQ(layer.height, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Row y of the result is column 255 - y of the input, so the loops run over the
            // swapped size.
            ASSERT_EQ(At(layer, x, y), At(input, 255 - y, x));
        }
    }
    // The right column becomes the top row.
    EXPECT_EQ(At(layer, 5, 0), At(input, 255, 5));
}

TEST(Flip, BothFlagsAreAHalfTurn) {
    TextureLayer input, layer, turned;
    FillPattern(input, 32, 16);
    FillPattern(layer, 32, 16);
    FillPattern(turned, 32, 16);
    texop::Flip(layer, 0x11);
    // Argument 1 stands for two quarter turns.
    texop::Rotate90(turned, 1);
    EXPECT_EQ(Pixels(layer), Pixels(turned));
    EXPECT_EQ(At(layer, 0, 0), At(input, 31, 15));
    // 0x10 alone mirrors x. This undoes the horizontal half of the first flip and leaves the
    // vertical one, so the corner now shows input (0, 15).
    texop::Flip(layer, 0x10);
    EXPECT_EQ(At(layer, 0, 0), At(input, 0, 15));
}

// The expected 0x454001 is the mean of the four corners, rounded down: red (4 + 8 + 12 + 255) / 4
// = 69, green (4 + 255) / 4 = 64 and blue 4 / 4 = 1.
TEST(SampleBox, AveragesTwoByTwoWithWrap) {
    TextureLayer layer;
    FillFlat(layer, 4, 4, 0);
    layer.pixels[0] = 0x040404;  // (0, 0)
    layer.pixels[3] = 0x08FF00;  // (3, 0)
    layer.pixels[12] = 0x0C0000; // (0, 3)
    layer.pixels[15] = 0xFF0000; // (3, 3)
    // From (3, 3) the box wraps to (0, 3), (3, 0) and (0, 0); fractions do not weight it.
    EXPECT_EQ(texop::SampleBox(layer.pixels, 3.9f, 3.2f, 4, 4), 0x454001u);
    EXPECT_EQ(texop::SampleBox(layer.pixels, -0.5f, 0.0f, 4, 4), 0x010101u); // trunc to 0
    // Here -1 stays -1 when truncated and wraps to 3, so this is the same box as the first.
    EXPECT_EQ(texop::SampleBox(layer.pixels, -1.0f, -1.0f, 4, 4), 0x454001u);
}

// With a last argument of 0 the other six values move nothing. The result is still not the input,
// because pixels pass through SampleBox and come out as the mean of a 2 x 2 box.
TEST(SineDistort, NoDistanceIsTheBoxAverage) {
    TextureLayer input, layer;
    FillPattern(input, 32, 32);
    FillPattern(layer, 32, 32);
    texop::SineDistort(layer, 115, 80, 210, 31, 226, 176, 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(At(layer, x, y), texop::SampleBox(input.pixels, float(x), float(y), 32, 32));
        }
    }
}

TEST(Twirl, Strength128MovesNothing) {
    TextureLayer input, layer;
    FillPattern(input, 64, 64);
    FillPattern(layer, 64, 64);
    texop::Twirl(layer, 128);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32, dy = y - 32;
            // Inside the circle the pixels are resampled even when nothing turns, so they become
            // box averages; outside they are left alone. The comparison is strict: (0, 32) lies
            // exactly 32 from the centre and is kept.
            const u32 expected = dx * dx + dy * dy < 32 * 32
                                     ? texop::SampleBox(input.pixels, float(x), float(y), 64, 64)
                                     : At(input, x, y);
            ASSERT_EQ(At(layer, x, y), expected) << x << "," << y;
        }
    }
}

TEST(Jitter, SameSeedSameResult) {
    TextureLayer a, b, input;
    FillPattern(a, 32, 32);
    FillPattern(b, 32, 32);
    FillPattern(input, 32, 32);
    texop::Jitter(a, 3, 4);
    texop::Jitter(b, 3, 4);
    EXPECT_EQ(Pixels(a), Pixels(b));
    // Guards against a Jitter that does nothing, which would pass the check above.
    EXPECT_NE(Pixels(a), Pixels(input));
}

TEST(Kernels, MatchTheirPerChannelFormulasAtEdgesAndInside) {
    // The lane arithmetic must give the per-channel formula, also where it wraps
    // and where Sharpen clamps.
    struct Kernel {
        const char* name;
        void (*apply)(TextureLayer&);
        int (*formula)(int c, int u, int d, int l, int r);
    } kernels[] = {
        {"Blur", [](TextureLayer& l) { texop::Blur(l, 1); },
         [](int c, int u, int d, int l, int r) { return (4 * c + u + d + l + r) >> 3; }},
        {"Sharpen", [](TextureLayer& l) { texop::Sharpen(l, 1); },
         [](int c, int u, int d, int l, int r) {
             // The neighbours are shifted one by one, not as a sum: four neighbours of 3 take away
             // nothing, while their sum of 12 shifted would take away 3.
             return std::clamp(2 * c - (u >> 2) - (d >> 2) - (l >> 2) - (r >> 2), 0, 255);
         }},
    };
    for (const Kernel& kernel : kernels) {
        // At width 1 the left and right neighbours are the pixel itself, and at width 2 they are
        // one and the same pixel, so the wrap is tested at its tightest.
        for (int size : {1, 2, 8, 64}) {
            TextureLayer input, layer;
            FillPattern(input, size, 32);
            FillPattern(layer, size, 32);
            for (int i = 0; i < size * 32; ++i) {
                // High values on some pixels, low on others: both clamps show.
                const u32 bump = (i % 3 == 0) ? 0x00F0F0F0 : 0;
                // Both layers must get the same pixels. A 240 among zeros sharpens to 480 and is
                // held at 255, and a 0 beside one 240 and three zeros gives -60 and is held at 0.
                input.pixels[i] = layer.pixels[i] = (input.pixels[i] | bump) & 0x00FFFFFF;
            }
            kernel.apply(layer);
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < size; ++x) {
                    u32 expected = 0;
                    for (int shift : {0, 8, 16}) {
                        // Takes one channel of a wrapped neighbour. With size 1 the mask is 0, so
                        // px = -1 and px = 1 both lead to column 0.
                        auto v = [&](int px, int py) {
                            return int(At(input, px & (size - 1), py & 31) >> shift & 0xFF);
                        };
                        expected |= u32(kernel.formula(v(x, y), v(x, y - 1), v(x, y + 1),
                                                       v(x - 1, y), v(x + 1, y)))
                                    << shift;
                    }
                    ASSERT_EQ(At(layer, x, y), expected)
                        << kernel.name << " " << size << ": " << x << "," << y;
                }
            }
        }
    }
}

// A single pass rounds down as it stores its pixels. For exact equality the many-pass route has to
// round after each pass too, and cannot merge passes into one wider kernel.
TEST(Blur, ManyPassesEqualSinglePassesOneAfterAnother) {
    struct Size {
        int w, h;
    } sizes[] = {{1, 1}, {2, 2}, {1, 4}, {8, 4}, {32, 8}, {4, 64}};
    for (const Size& size : sizes) {
        for (u8 passes : {u8(2), u8(3), u8(7)}) {
            TextureLayer many, single;
            FillPattern(many, size.w, size.h);
            FillPattern(single, size.w, size.h);
            texop::Blur(many, passes);
            for (int i = 0; i < passes; ++i) {
                texop::Blur(single, 1);
            }
            EXPECT_EQ(Pixels(many), Pixels(single))
                << size.w << " x " << size.h << ", " << int(passes) << " passes";
        }
    }
}

TEST(Blur, PlanesAndInPlaceAgree) {
    // Pictures large enough for the planes take them where AVX2 exists; the road
    // without must give the same pixels.
    struct Size {
        int w, h;
    } sizes[] = {{16, 4}, {32, 4}, {32, 8}, {64, 16}, {256, 4}, {128, 64}};
    for (const Size& size : sizes) {
        for (u8 passes : {u8(1), u8(2), u8(5), u8(100)}) {
            TextureLayer fast, plain;
            FillPattern(fast, size.w, size.h);
            FillPattern(plain, size.w, size.h);
            for (int i = 0; i < size.w * size.h; ++i) {
                // Raises the channels to at least 224. A blur sums up to 8 * 255 = 2040 before its
                // shift, so bright pixels show whether the lanes have room for it.
                plain.pixels[i] = fast.pixels[i] = fast.pixels[i] | 0x00E0E0E0;
            }
            texop::Blur(fast, passes);
            // Calling BlurInPlace directly gives the plain result even on a machine where Blur
            // takes the planes.
            texop::detail::BlurInPlace(plain, passes);
            EXPECT_EQ(Pixels(fast), Pixels(plain))
                << size.w << " x " << size.h << ", " << int(passes) << " passes";
        }
    }
}

TEST(BoxBlurs, AverageTheWindowAroundEachPixel) {
    TextureLayer layer;
    FillFlat(layer, 8, 8, 0);
    // A single 9 divides evenly by the window of 3: the horizontal pass leaves 3 in three pixels,
    // and the vertical pass turns each of those into 1 in three rows.
    layer.pixels[0] = 0x090909; // (0, 0)
    texop::BlurHorizontal(layer, 3);
    // The window of x runs from x - 1 to x + 1, wrapping.
    EXPECT_EQ(At(layer, 0, 0), 0x030303u);
    EXPECT_EQ(At(layer, 1, 0), 0x030303u);
    EXPECT_EQ(At(layer, 7, 0), 0x030303u);
    EXPECT_EQ(At(layer, 2, 0), 0u);
    texop::BlurVertical(layer, 3);
    // Row 7 gets its share from row 0 through the wrap.
    EXPECT_EQ(At(layer, 0, 7), 0x010101u);
}

// Channels are scaled by F around 128 and capped: 0x40 gives 128 - 64 * 2.984, below 0, and 0xC0
// gives 128 + 64 * 2.984, above 255. Truncation toward zero treats both sides alike, so 127
// becomes 126 and 129 becomes 130.
TEST(Contrast, StretchesAroundTheMiddle) {
    TextureLayer layer;
    FillFlat(layer, 2, 1, 0);
    layer.pixels[0] = 0x00407F;
    layer.pixels[1] = 0xFFC081;
    texop::Contrast(layer, 255);           // F = 382 / 128
    EXPECT_EQ(layer.pixels[0], 0x00007Eu); // (127 - 128) * 2.984 truncates to -2
    EXPECT_EQ(layer.pixels[1], 0xFFFF82u);
}

} // namespace
