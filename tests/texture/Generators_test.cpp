/*
 * Runs the picture generators on small ramps and fixed seeds and compares the pixels with exact
 * colours or with a second run. Ramp builds a gradient, a texop function fills a TextureLayer and
 * sets its size, and At or Pixels from the fixtures read the result back. The random generator
 * behind rng is shared state, so the tests that need repeatable pictures pass a seed or call
 * rng::srand first. Expected colours depend on channels being truncated, not rounded.
 */
#include "texture/Generators.h"

#include <gtest/gtest.h>

#include <vector>

#include "LayerFixtures.h"
#include "texture/Random.h"

namespace {

// Keys are stored in list order and keyCount is the next free slot, so callers pass them by rising
// position and no more than the keys array holds.
ColorGradient Ramp(std::initializer_list<GradientKey> keys) {
    ColorGradient gradient;
    for (const GradientKey& key : keys) {
        gradient.keys[gradient.keyCount++] = key;
    }
    return gradient;
}

const ColorGradient kBlackToPaleBlue = Ramp({{0, 0, 0, 0}, {255, 0xB0, 0xCC, 0xFF}});

TEST(GradientColor, LooksUpValuesModuloOneAndMirrored) {
    // The last key sits at 128 / 255, about 0.502, so 0.75 falls past it.
    const ColorGradient shortRamp = Ramp({{0, 0, 0, 0}, {128, 255, 255, 255}});
    struct Case {
        const ColorGradient* gradient;
        float value;
        u32 expected;
    } cases[] = {
        {&kBlackToPaleBlue, 0.0f, 0x000000},
        {&kBlackToPaleBlue, 0.5f, 0x58667F}, // each channel truncated
        {&kBlackToPaleBlue, 1.0f, 0x000000}, // 1.0 is taken modulo 1
        {&kBlackToPaleBlue, 1.5f, 0x58667F},
        {&kBlackToPaleBlue, 0.99999f, 0xAFCBFE},
        // Beyond the last key the ramp holds the last key's colour.
        {&shortRamp, 0.75f, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texop::GradientColor(*c.gradient, c.value), c.expected) << c.value;
    }
    // A negative value is mirrored about 0 rather than wrapped: -0.25 gives the colour of 0.25,
    // where wrapping would give that of 0.75.
    EXPECT_EQ(texop::GradientColor(kBlackToPaleBlue, -0.25f),
              texop::GradientColor(kBlackToPaleBlue, 0.25f));
}

TEST(GradientColor, RowLookupEqualsSingleLookups) {
    // The row form takes a faster path for two-key ramps; it must agree everywhere,
    // including at 0, at whole numbers, negatives and huge or non-finite values.
    const ColorGradient threeKeys = Ramp({{0, 10, 20, 30}, {100, 200, 0, 50}, {255, 1, 2, 3}});
    std::vector<float> values;
    // Steps of 1/256 are exact in a float, and the range -2.34375 to 2.34375 crosses the whole
    // numbers from -2 to 2.
    for (int i = -600; i <= 600; ++i) {
        values.push_back(float(i) / 256.0f);
    }
    // 8388607.5 is 2^23 - 0.5, the largest float that still has a fraction; 1e9 and -3e38 are
    // whole numbers.
    values.insert(values.end(), {1e9f, -3e38f, 8388607.5f, 0.99999f, 1e-30f});
    for (const ColorGradient* gradient : {&kBlackToPaleBlue, &threeKeys}) {
        const texop::PreparedGradient ramp(*gradient);
        std::vector<u32> row(values.size());
        ramp.Row(values.data(), row.data(), int(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            ASSERT_EQ(row[i], texop::GradientColor(*gradient, values[i])) << values[i];
        }
    }
}

TEST(Checker, OneCellIsFourQuarters) {
    TextureLayer layer;
    // One cell across and down spans the whole 256 pixels, so its quarters are 128 x 128, with the
    // first colour on the diagonal from the top left.
    texop::Checker(layer, 256, 256, 1, 1, 0x111111, 0x222222);
    ASSERT_EQ(layer.width, 256);
    ASSERT_EQ(layer.height, 256);
    struct Quarter {
        int x, y;
        u32 colour;
    } quarters[] = {{0, 0, 0x111111}, {128, 128, 0x111111}, {128, 0, 0x222222}, {0, 128, 0x222222}};
    for (const Quarter& q : quarters) {
        for (int y = q.y; y < q.y + 128; ++y) {
            for (int x = q.x; x < q.x + 128; ++x) {
                ASSERT_EQ(At(layer, x, y), q.colour) << x << "," << y;
            }
        }
    }
}

TEST(Plasma, SameSeedSameCloudAndTilesRepeat) {
    TextureLayer a, b;
    texop::Plasma(a, kBlackToPaleBlue, 256, 256, 2, 2, 15, 103);
    texop::Plasma(b, kBlackToPaleBlue, 256, 256, 2, 2, 15, 103);
    // Nothing reseeds the generator between the two calls, so equality rests on the seed argument.
    EXPECT_EQ(Pixels(a), Pixels(b));
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            ASSERT_EQ(At(a, x, y), At(a, x + 128, y));
            ASSERT_EQ(At(a, x, y), At(a, x, y + 128));
        }
    }
    // A cloud, not a flat picture.
    std::vector<u32> pixels = Pixels(a);
    std::sort(pixels.begin(), pixels.end());
    EXPECT_GT(std::unique(pixels.begin(), pixels.end()) - pixels.begin(), 100);
}

TEST(Plasma, OddTileCountsGiveTheSameCloudEveryTime) {
    // Tiles of 85 x 51 pixels read grid points that no step writes: the cloud
    // must not depend on what the memory held before.
    TextureLayer a, b;
    {
        std::vector<float> dirt(85 * 51 * 4, 0.7f);
        texop::Plasma(a, kBlackToPaleBlue, 256, 256, 3, 5, 15, 103);
    }
    {
        std::vector<float> dirt(85 * 51 * 4, -3.0f);
        texop::Plasma(b, kBlackToPaleBlue, 256, 256, 3, 5, 15, 103);
    }
    // 3 x 85 and 5 x 51 are both 255, so the comparison also covers the last column and row, which
    // lie past the whole tiles.
    EXPECT_EQ(Pixels(a), Pixels(b));
}

TEST(Plasma, GridStaysBelowOneExceptItsFirstPoint) {
    for (u8 roughness : {u8(0), u8(15), u8(255)}) {
        std::vector<float> grid(64 * 32, -1.0f);
        rng::srand(7);
        // rand() may return 32767, which makes this point exactly 1.0; the loop below therefore
        // starts at 1.
        grid[0] = float(rng::rand()) / 32767.0f;
        texop::PlasmaSubdivide(grid.data(), 64, 32, 64, 32, roughness);
        for (std::size_t i = 1; i < grid.size(); ++i) {
            ASSERT_GE(grid[i], 0.0f) << i; // every point written (none left at -1)
            ASSERT_LE(grid[i], 0.99999f) << i;
        }
    }
}

TEST(RadialGradient, CentreTakesTheFirstKeyAndTheRimTheEnd) {
    TextureLayer layer;
    const ColorGradient whiteToBlack = Ramp({{0, 255, 255, 255}, {255, 0, 0, 0}});
    texop::RadialGradient(layer, whiteToBlack, 256, 256, 20);
    EXPECT_EQ(At(layer, 128, 128), 0xFFFFFFu);
    // 1.0 would wrap round to white, so the end of the ramp is looked up just below it.
    const u32 rim = texop::GradientColor(whiteToBlack, 0.99999f);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int dx = x - 128, dy = y - 128;
            if (dx * dx + dy * dy > 52 * 52) {
                ASSERT_EQ(At(layer, x, y), rim) << x << "," << y;
            }
        }
    }
}

TEST(Noise, SameSeedSameNoise) {
    TextureLayer a, b;
    texop::Noise(a, kBlackToPaleBlue, 64, 32, 9);
    texop::Noise(b, kBlackToPaleBlue, 64, 32, 9);
    EXPECT_EQ(a.width, 64);
    EXPECT_EQ(a.height, 32);
    EXPECT_EQ(Pixels(a), Pixels(b));
}

TEST(Bitmap, DrawsRowsMostSignificantBitFirst) {
    std::vector<u8> bits(16 * 2 / 8, 0x00);
    bits[0] = 0x80; // (0, 0)
    // A 16-pixel row takes 2 bytes, so byte 3 is the second byte of row 1 and its lowest bit is x
    // = 15.
    bits[3] = 0x01; // (15, 1)
    TextureLayer layer;
    texop::Bitmap(layer, 0xABCDEF, 0x010203, 16, 2, bits.data());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool set = (x == 0 && y == 0) || (x == 15 && y == 1);
            EXPECT_EQ(At(layer, x, y), set ? 0xABCDEFu : 0x010203u) << x << "," << y;
        }
    }
    std::vector<u8> ones(8 * 8 / 8, 0xFF);
    texop::Bitmap(layer, 0x123456, 0, 8, 8, ones.data());
    EXPECT_EQ(Pixels(layer), std::vector<u32>(64, 0x123456));
}

TEST(SinePlasma, ZeroWeightsGiveTheFirstKeyEverywhere) {
    TextureLayer layer;
    const ColorGradient redToBlack = Ramp({{0, 255, 0, 0}, {255, 0, 0, 0}});
    // The zeros after 32 and 81 are the two weights; the second call sets them to 50 and 14.
    texop::SinePlasma(layer, redToBlack, 64, 64, 1, 1, 32, 0, 81, 0, 170, 135);
    EXPECT_EQ(Pixels(layer), std::vector<u32>(64 * 64, 0xFF0000));
    // With weights the field varies.
    texop::SinePlasma(layer, redToBlack, 64, 64, 1, 1, 32, 50, 81, 14, 170, 135);
    EXPECT_NE(Pixels(layer), std::vector<u32>(64 * 64, 0xFF0000));
}

} // namespace
