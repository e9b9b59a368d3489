/*
 * Checks the operations that combine a source layer into a target layer: blends, copying, bump
 * lookup, flow blur and scattered stamps. A typical test fills both layers with a flat colour or
 * the fixtures' pattern, applies an operation and looks at the target, which receives the result.
 * Expected pixels come from a copy taken beforehand, from numbers worked out by hand or from a
 * scalar formula written out here.
 */
#include "texture/Combiners.h"

#include <gtest/gtest.h>

#include <vector>

#include "LayerFixtures.h"
#include "texture/PixelMath.h"

namespace {

// Runs the blends with sources whose outcome is known for whatever the target holds. For Overlay,
// source 128 adds (2 * 128 - 256) * (255 - t) / 254 = 0 and so is neutral, while source 255 adds
// 254 * (255 - t) / 254 and so reaches white.
TEST(Combiners, BlendIdentities) {
    struct Case {
        const char* name;
        void (*apply)(TextureLayer& target, const TextureLayer& source);
        u32 source; // a flat source
        bool keeps; // true: the target is unchanged; false: it becomes `result`
        u32 result;
    } cases[] = {
        {"Overlay grey 128 keeps", texop::Overlay, 0x808080, true, 0},
        {"Overlay white whitens", texop::Overlay, 0xFFFFFF, false, 0xFFFFFF},
        {"Overlay black blackens", texop::Overlay, 0x000000, false, 0x000000},
        {"Multiply white keeps", texop::Multiply, 0xFFFFFF, true, 0},
        {"Multiply black blackens", texop::Multiply, 0x000000, false, 0x000000},
        {"Add black keeps", texop::Add, 0x000000, true, 0},
        {"Add white saturates", texop::Add, 0xFFFFFF, false, 0xFFFFFF},
        {"Subtract black keeps", texop::Subtract, 0x000000, true, 0},
        {"Subtract white empties", texop::Subtract, 0xFFFFFF, false, 0x000000},
        {"Blend 0 keeps", [](TextureLayer& t, const TextureLayer& s) { texop::Blend(t, s, 0); },
         0x123456, true, 0},
        {"Blend 255 takes the source",
         [](TextureLayer& t, const TextureLayer& s) { texop::Blend(t, s, 255); }, 0x123456, false,
         0x123456},
    };
    for (const Case& c : cases) {
        TextureLayer target, source;
        FillPattern(target, 16, 16);
        FillFlat(source, 16, 16, c.source);
        const std::vector<u32> before = Pixels(target);
        c.apply(target, source);
        // The layers have 16 * 16 = 256 pixels. `result` plays no part when `keeps` is set.
        EXPECT_EQ(Pixels(target), c.keeps ? before : std::vector<u32>(256, c.result)) << c.name;
    }
}

TEST(Combiners, ChannelFormulas) {
    TextureLayer target, source;
    FillFlat(target, 1, 1, 0xC8C8C8);
    FillFlat(source, 1, 1, 0xC8C8C8);
    texop::Add(target, source);
    // 200 + 200 = 400 is held at 255 in each channel, with no carry into the next one.
    EXPECT_EQ(target.pixels[0], 0xFFFFFFu);
    target.pixels[0] = 0x64C832; // 100, 200, 50
    source.pixels[0] = 0xC0407F; // 192, 64, 127
    texop::Overlay(target, source);
    // 100 + (128 * 155) / 254 = 178; (64 * 200) >> 7 = 100; (127 * 50) >> 7 = 49
    EXPECT_EQ(target.pixels[0], 0xB26431u);
    // Overlay has overwritten the target, so it is set again; the source still holds 192, 64 and
    // 127.
    target.pixels[0] = 0x64C832;
    texop::Multiply(target, source);
    // The division rounds down: 50 * 127 / 255 = 24.9 gives 24.
    EXPECT_EQ(target.pixels[0], 0x4B3218u); // 75, 50, 24
}

TEST(Combiners, EveryPairOfChannelValuesFollowsTheFormula) {
    // All 65536 pairs of target and source values, in each channel, through the
    // lane arithmetic and its scalar tail (the count is not a multiple of four).
    struct Mode {
        const char* name;
        void (*apply)(TextureLayer& target, const TextureLayer& source);
        u32 (*formula)(u32 t, u32 s);
    } modes[] = {
        {"Multiply", texop::Multiply, [](u32 t, u32 s) { return (t * s) / 255; }},
        {"Overlay", texop::Overlay,
         [](u32 t, u32 s) {
             // From source 128 up, the target is lifted toward 255 by a share that grows from
             // nothing to the whole distance. Below 128 it is scaled down by s / 128. The signed
             // casts match the formula's int arithmetic.
             return s >= 128 ? u32(int(t) + ((2 * int(s) - 256) * (255 - int(t))) / 254)
                             : (s * t) >> 7;
         }},
    };
    for (const Mode& mode : modes) {
        TextureLayer target, source;
        // Three pixels are left after the last group of four. The pixels are written without
        // allocating here, so a layer's storage must hold at least 65539 of them.
        target.width = source.width = 65536 + 3;
        target.height = source.height = 1;
        // The low byte is the target value and the high byte the source value. As 7 is odd, i * 7
        // takes each 16-bit value once over 65536 steps, so no pair is missed. The shift adds 0,
        // 104 or 208, which puts different pairs in the three channels of a pixel.
        auto pairAt = [](int i, int shift) { return u32((i * 7 + shift * 13) & 0xFFFF); };
        for (int i = 0; i < 65539; ++i) {
            u32 t = 0, s = 0;
            for (int shift : {0, 8, 16}) {
                const u32 pair = pairAt(i, shift);
                t |= (pair & 0xFF) << shift;
                s |= (pair >> 8) << shift;
            }
            target.pixels[i] = t;
            source.pixels[i] = s;
        }
        mode.apply(target, source);
        for (int i = 0; i < 65539; ++i) {
            u32 expected = 0;
            for (int shift : {0, 8, 16}) {
                // The pair is worked out again because the target's old value has been
                // overwritten.
                const u32 pair = pairAt(i, shift);
                expected |= mode.formula(pair & 0xFF, pair >> 8) << shift;
            }
            ASSERT_EQ(target.pixels[i], expected) << mode.name << " at " << i;
        }
    }
}

// The target starts out larger than the source, so a copy that kept the old size would be noticed.
TEST(Copy, TakesTheSourcesSizeAndPixels) {
    TextureLayer target, source;
    FillPattern(target, 256, 256);
    FillPattern(source, 128, 64);
    texop::Copy(target, source);
    EXPECT_EQ(target.width, 128);
    EXPECT_EQ(target.height, 64);
    EXPECT_EQ(Pixels(target), Pixels(source));
}

// A flat target has no slopes, so the lookup stays on its own pixel at each depth and leaves the
// sum of target and source, capped at 255 per channel.
TEST(BumpEnvironment, FlatTargetAddsTheSourceInPlace) {
    for (u8 depth : {u8(0), u8(4), u8(200)}) {
        TextureLayer target, source;
        FillFlat(target, 32, 32, 0x204060);
        FillPattern(source, 32, 32);
        texop::BumpEnvironment(target, source, depth);
        for (int i = 0; i < 32 * 32; ++i) {
            const u32 s = source.pixels[i];
            const u32 expected = texop::Pack(std::min(255u, 0x20 + texop::Red(s)),
                                             std::min(255u, 0x40 + texop::Green(s)),
                                             std::min(255u, 0x60 + texop::Blue(s)));
            ASSERT_EQ(target.pixels[i], expected) << int(depth) << " at " << i;
        }
    }
}

TEST(BumpEnvironment, SlopesMoveTheLookupTowardTheLowerNeighbour) {
    TextureLayer target, source;
    FillFlat(target, 8, 8, 0);
    // Height 3 grey steps at (3, 2): its left neighbour (2, 2) sees gx = 0 - 3 = -3,
    // with depth 4 one pixel per step, so it looks up the source at (-1, 2).
    target.pixels[2 * 8 + 3] = 0x030303;
    FillPattern(source, 8, 8);
    texop::BumpEnvironment(target, source, 4);
    // Column -1 wraps to 7 in a picture 8 wide. The target is 0 at (2, 2), so the source pixel
    // arrives unchanged.
    EXPECT_EQ(At(target, 2, 2), At(source, 7, 2));
    // The target is level around (0, 0), so the lookup is not moved there.
    EXPECT_EQ(At(target, 0, 0), At(source, 0, 0));
}

TEST(FlowBlur, OneStepCopies) {
    TextureLayer target, source;
    FillPattern(target, 32, 32);
    FillPattern(source, 32, 32);
    const std::vector<u32> before = Pixels(target);
    texop::FlowBlur(target, source, 1);
    EXPECT_EQ(Pixels(target), before);
    // Nine steps must change the picture, which shows that the check above does not pass merely
    // because FlowBlur does nothing.
    texop::FlowBlur(target, source, 9);
    EXPECT_NE(Pixels(target), before);
}

// The last argument is the number of stamps and the one before it the seed.
TEST(Scatter, CountZeroIsABlackCanvasAndSeedsRepeat) {
    TextureLayer target, source;
    FillPattern(target, 16, 16);
    FillFlat(source, 4, 4, 0x010101);
    texop::Scatter(target, source, 64, 32, 5, 0);
    EXPECT_EQ(target.width, 64);
    EXPECT_EQ(target.height, 32);
    EXPECT_EQ(Pixels(target), std::vector<u32>(64 * 32, 0));

    TextureLayer again;
    // `target` still holds the earlier canvas while `again` is new, so equal results also show
    // that the old contents do not matter.
    texop::Scatter(target, source, 64, 32, 5, 20);
    texop::Scatter(again, source, 64, 32, 5, 20);
    EXPECT_EQ(Pixels(target), Pixels(again));
    // Twenty stamps of 16 pixels of 1 each: the canvas sums to 320 per channel.
    const std::vector<u32> canvas = Pixels(target);
    // The sum would fall short if stamps replaced each other where they overlap or were cut off at
    // an edge. Twenty ones cannot reach 255, so no channel saturates.
    u32 sum = 0;
    for (u32 p : canvas) {
        sum += texop::Blue(p);
    }
    EXPECT_EQ(sum, 320u);
}

// The source has a size here, so an operation that took it over would be noticed.
TEST(Combiners, EmptyTargetStaysEmpty) {
    TextureLayer target, source;
    FillPattern(source, 16, 16);
    texop::Overlay(target, source);
    texop::FlowBlur(target, source, 3);
    texop::BumpEnvironment(target, source, 4);
    EXPECT_EQ(target.width, 0);
    EXPECT_EQ(target.height, 0);
}

} // namespace
