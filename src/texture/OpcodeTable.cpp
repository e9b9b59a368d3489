/*
 * Decodes, checks, prices, runs and describes the operations of a texture script, all driven by
 * one table row per opcode. DecodeOperation reads the two header bytes, picks the row and lets an
 * OperandReader walk the row's operand fields in order, filling a DecodedOperation; the row's own
 * check then sees the finished operation. The row's run and estimate functions take their
 * arguments from the same slots, and FormatOperation walks the same fields to print them, so a
 * change to a row's fields changes the script layout, the arguments and the text together.
 * Failures go through Fail, which records where in the script and why.
 */
#include "texture/OpcodeTable.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "texture/Combiners.h"
#include "texture/Filters.h"
#include "texture/Generators.h"
#include "texture/OpcodeTableChecks.h"

namespace {

using K = OperandKind;
using Op = DecodedOperation;
using namespace texop;

// Returns false whatever it is given, so that a caller can record the error and leave in one
// statement. vsnprintf cuts a long message to the buffer and still ends it with a zero. The format
// is not checked against its arguments here, so each placeholder must match the promoted type of
// what is passed.
bool Fail(ScriptError& error, u32 offset, const char* format, ...) {
    error.failed = true;
    error.offset = offset;
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(error.message, sizeof error.message, format, args);
    va_end(args);
    return false;
}

// A plasma tile must keep at least one pixel in each direction.
bool CheckPlasmaTiles(const Op& op, const LayerSizes*, ScriptError& error) {
    // Counts are 1 to 16 while a side may be as short as 1 pixel: 16 tiles across a layer 8 wide
    // would make each tile 8 / 16 = 0 pixels. The error points at offset + 3, the count byte,
    // which follows two header bytes and the size byte.
    if (op.countAcross > op.width || op.countDown > op.height) {
        return Fail(error, op.offset + 3,
                    "Plasma tiles %d x %d do not fit a %d x %d layer (a tile of 0 pixels)",
                    op.countAcross, op.countDown, op.width, op.height);
    }
    return true;
}

// The block's centre pixel must lie inside the picture.
bool CheckPixelateBlock(const Op& op, const LayerSizes* sizes, ScriptError& error) {
    // Without layer sizes the rule cannot be tested and the operation passes, so a success from a
    // decode with null sizes does not say that the block fits.
    if (sizes == nullptr) {
        return true;
    }
    const int w = sizes->width[op.TargetLayer()];
    const int h = sizes->height[op.TargetLayer()];
    // The row limits the exponent to 0..9 and the operands are read before this check runs, so the
    // shift gives 1 to 512.
    const int block = 1 << op.bytes[0];
    // A layer of size 0 is let through, since the filters do nothing on one. Both sides count:
    // exponent 6 makes blocks of 64, which fit 256 x 64 but not 256 x 32.
    if (w > 0 && h > 0 && (block > w || block > h)) {
        return Fail(error, op.offset + 2, "Pixelate block %d x %d is larger than the %d x %d layer",
                    block, block, w, h);
    }
    return true;
}

// The lookup wraps by AND (size - 1), which does not wrap for a size of 0.
bool CheckBumpSource(const Op& op, const LayerSizes* sizes, ScriptError& error) {
    if (sizes == nullptr) {
        return true;
    }
    // The source index can be used directly because the Layer operand has already been held to
    // kMaxLayerIndex. The error points at offset + 2, the source byte right after the header.
    if (sizes->width[op.source] <= 0 || sizes->height[op.source] <= 0) {
        return Fail(error, op.offset + 2, "BumpEnvironment source layer %d has no size yet",
                    op.source);
    }
    return true;
}

// The pixel counts the work estimates grow with: the size an operation gives,
// and its target's and its source's before it.
double Own(const Op& o) {
    return double(o.width) * double(o.height);
}

double Target(const Op& o, const LayerSizes& s) {
    return double(s.width[o.TargetLayer()]) * double(s.height[o.TargetLayer()]);
}

// The per-channel combiners (Add, Subtract, Multiply, Blend, Overlay) loop over the source's pixel
// count and not the target's, so their estimates grow with this one. The index must already be
// range-checked by the decoder.
double Source(const Op& o, const LayerSizes& s) {
    return double(s.width[o.source]) * double(s.height[o.source]);
}

int Keys(const Op& o) {
    return o.gradient.keyCount;
}

// The rows of the target: an operator in passes pays for each row of each pass
// beside its pixels, which is what narrow layers cost.
double Rows(const Op& o, const LayerSizes& s) {
    return double(s.height[o.TargetLayer()]);
}

// One unit per column and one per row, which is how the sine tables grow: a 256 x 128 target
// counts 384 lines.
double Edges(const Op& o, const LayerSizes& s) {
    return double(s.width[o.TargetLayer()]) + double(s.height[o.TargetLayer()]);
}

// The sine field's tables, made once per operation and once per row and column.
constexpr double kSineTablesNanos = 1000.0;
constexpr double kSineLineNanos = 10.0;

} // namespace

// The work estimates are nanoseconds per pixel (and per pass, window pixel, step
// or stamp) measured on an AMD EPYC with the RelWithDebInfo build by
// bench/TextureWork_bench.cpp, which prints each row's estimate beside the time
// it took; the channel merge after every operation is counted by ScriptReview.

// clang-format off
constexpr OpcodeInfo kOpcodeTable[kOpcodeCount] = {
    {0, "Checker", {{K::Size, "size"}, {K::Count, "cells"}, {K::Colour, "colour A"}, {K::Colour, "colour B"}},
     [](TextureLayer& t, TextureLayer*, const Op& o) {
         Checker(t, o.width, o.height, o.countAcross, o.countDown, o.colours[0], o.colours[1]); },
     nullptr,
     [](const Op& o, const LayerSizes&) { return Own(o) * 4.5; },
     "a checkerboard of 2 x cells across by 2 x cells down squares, colour A at the top left"},
    {1, "Plasma", {{K::Size, "size"}, {K::Count, "tiles"}, {K::Gradient, "gradient"}, {K::Bytes, "roughness"}, {K::Bytes, "seed"}},
     [](TextureLayer& t, TextureLayer*, const Op& o) {
         // Byte operands are numbered through the whole row, so roughness is bytes[0] and seed
         // bytes[1]. Reordering the Bytes fields of a row means renumbering here and in the
         // estimate.
         Plasma(t, o.gradient, o.width, o.height, o.countAcross, o.countDown, o.bytes[0], o.bytes[1]); },
     CheckPlasmaTiles,
     [](const Op& o, const LayerSizes&) { return Own(o) * (5.0 + 1.5 * Keys(o)); },
     "a cloud by midpoint displacement in the colours of the gradient, repeated in tiles "
     "(1, 2, 4, 8 or 16 across and down); roughness sets its contrast, seed picks the cloud"},
    {2, "RadialGradient", {{K::Size, "size"}, {K::Gradient, "gradient"}, {K::Bytes, "scale"}},
     [](TextureLayer& t, TextureLayer*, const Op& o) {
         RadialGradient(t, o.gradient, o.width, o.height, o.bytes[0]); },
     nullptr,
     [](const Op& o, const LayerSizes&) { return Own(o) * (3.0 + 1.3 * Keys(o)); },
     "the gradient from the centre (position 0) outwards, reaching its end where the squared "
     "distance is scale / 128 of the product of the half sides"},
    {3, "Noise", {{K::Size, "size"}, {K::Gradient, "gradient"}, {K::Bytes, "seed"}},
     [](TextureLayer& t, TextureLayer*, const Op& o) { Noise(t, o.gradient, o.width, o.height, o.bytes[0]); },
     nullptr,
     [](const Op& o, const LayerSizes&) { return Own(o) * (0.5 + 1.9 * Keys(o)); },
     "a random value per pixel from seed, in the colours of the gradient"},
    {4, "Bitmap", {{K::Size, "size"}, {K::Colour, "colour for 1-bits"}, {K::Colour, "colour for 0-bits"}, {K::Bits, "bytes of bits"}},
     [](TextureLayer& t, TextureLayer*, const Op& o) {
         Bitmap(t, o.colours[0], o.colours[1], o.width, o.height, o.bits); },
     nullptr,
     [](const Op& o, const LayerSizes&) { return Own(o) * 1.0; },
     "one bit per pixel, rows from the top, the leftmost pixel in a byte's high bit; at least "
     "8 pixels wide"},
    {5, "SinePlasma", {{K::Size, "size"}, {K::Count, "frequencies"}, {K::Gradient, "gradient"}, {K::Bytes, "p1..p6", 6}},
     [](TextureLayer& t, TextureLayer*, const Op& o) {
         SinePlasma(t, o.gradient, o.width, o.height, o.countAcross, o.countDown, o.bytes[0], o.bytes[1],
                    o.bytes[2], o.bytes[3], o.bytes[4], o.bytes[5]); },
     nullptr,
     [](const Op& o, const LayerSizes&) {
         // For 256 x 256 and 2 keys this is 65536 x 11 + 1000 + 10 x 512 = 727016 ns; the table
         // terms matter only on small pictures.
         return Own(o) * (9.0 + 1.0 * Keys(o)) + kSineTablesNanos +
                kSineLineNanos * (double(o.width) + double(o.height)); },
     "two crossed sine waves in the colours of the gradient: p1 and p3 bend them, p2 and p4 "
     "weight them (64 is 1), p5 and p6 shift their phases in 1/256 turns"},
    {6, "Flip", {{K::Bytes, "flags"}},
     [](TextureLayer& t, TextureLayer*, const Op& o) { Flip(t, o.bytes[0]); }, nullptr,
     [](const Op& o, const LayerSizes& s) {
         // The two comparisons add up as 0 or 1 each: flags 0x11 cost 0.2 + 1.6 = 1.8 ns per
         // pixel, flags 0x00 just 0.2.
         return Target(o, s) * (0.2 + 0.8 * (((o.bytes[0] & 0x10) != 0) + ((o.bytes[0] & 0x01) != 0))); },
     "flags 0x10 mirrors left to right, 0x01 top to bottom; the other bits are ignored"},
    {7, "SineDistort", {{K::Bytes, "p1..p7", 7}},
     [](TextureLayer& t, TextureLayer*, const Op& o) {
         SineDistort(t, o.bytes[0], o.bytes[1], o.bytes[2], o.bytes[3], o.bytes[4], o.bytes[5], o.bytes[6]); },
     nullptr,
     [](const Op& o, const LayerSizes& s) {
         return Target(o, s) * 24.0 + kSineTablesNanos + kSineLineNanos * Edges(o, s); },
     "moves every pixel p7 pixels in a direction that a sine field (p1..p6 as in SinePlasma) "
     "turns across the picture"},
    {8, "Shift", {{K::Word, "code"}},
     [](TextureLayer& t, TextureLayer*, const Op& o) { Shift(t, o.word); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * 2.2; },
     "scrolls with wrap-around: code = direction x 16384 + distance in pixels (direction 0 up, "
     "1 down, 2 left, 3 right; distance 0..16383), so 49160 scrolls 8 pixels right"},
    {9, "Pixelate", {{K::Bytes, "exponent", 1, 0, 9}},
     [](TextureLayer& t, TextureLayer*, const Op& o) { Pixelate(t, o.bytes[0]); }, CheckPixelateBlock,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * 2.0; },
     "a mosaic of blocks 2^exponent pixels square, each the colour of its centre; a block may "
     "not be larger than the layer"},
    {10, "Jitter", {{K::Bytes, "seed"}, {K::Bytes, "distance"}},
     [](TextureLayer& t, TextureLayer*, const Op& o) { Jitter(t, o.bytes[0], o.bytes[1]); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * 6.0; },
     "moves every pixel a random amount (from seed) of up to distance pixels across and down"},
    {11, "Rotate90", {{K::Bytes, "turns - 1"}},
     [](TextureLayer& t, TextureLayer*, const Op& o) { Rotate90(t, o.bytes[0]); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * 2.2 * ((o.bytes[0] + 1) % 4); },
     "turns counter-clockwise by (turns - 1) + 1 quarter turns, whole turns dropped: 0 turns it "
     "90 degrees, 1 180 degrees, 2 270 degrees, 3 not at all; the right column becomes the top "
     "row",
     Resize::QuarterTurns},
    {12, "Twirl", {{K::Word, "strength"}},
     [](TextureLayer& t, TextureLayer*, const Op& o) { Twirl(t, o.word); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * 35.0; },
     "turns the picture about its centre by (strength - 128) x 9.12 degrees (1 / 2 pi of a "
     "radian each) at the middle, less further out, none at radius 128 (beyond it, on layers "
     "wider than 256, the other way) and none outside the circle the layer holds: 128 turns "
     "nothing, 148 turns the middle 182 degrees"},
    {13, "Brightness", {{K::Bytes, "level"}},
     [](TextureLayer& t, TextureLayer*, const Op& o) { Brightness(t, o.bytes[0]); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * 2.5; },
     "adds level - 128 to every channel (128 changes nothing)"},
    {14, "EdgeShade", {},
     [](TextureLayer& t, TextureLayer*, const Op&) { EdgeShade(t); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * 65.0; },
     "darkens the picture where it has edges"},
    {15, "EdgeShadeStrong", {},
     [](TextureLayer& t, TextureLayer*, const Op&) { EdgeShadeStrong(t); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * 65.0; },
     "darkens edges four times as strongly as EdgeShade (a shade below 0 wraps to a bright one)"},
    {16, "Contrast", {{K::Bytes, "level"}},
     [](TextureLayer& t, TextureLayer*, const Op& o) { Contrast(t, o.bytes[0]); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * 4.8; },
     "stretches the channels about 128: 128 changes nothing, 0 flattens them to a third, 255 "
     "nearly triples them"},
    {17, "EdgeDetect", {},
     [](TextureLayer& t, TextureLayer*, const Op&) { EdgeDetect(t); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * 33.0; },
     "the picture's edges: per channel half the vertical and horizontal differences"},
    {18, "Emboss", {{K::Bytes, "direction"}},
     [](TextureLayer& t, TextureLayer*, const Op& o) { Emboss(t, o.bytes[0]); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * 8.8; },
     "a relief on grey 128 lit from direction 0..7 (any other direction gives flat grey)"},
    {19, "Greyscale", {},
     [](TextureLayer& t, TextureLayer*, const Op&) { Greyscale(t); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * 1.6; },
     "every pixel the mean of its three channels"},
    {20, "Invert", {},
     [](TextureLayer& t, TextureLayer*, const Op&) { Invert(t); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * 0.5; },
     "every channel v becomes 255 - v"},
    {21, "Posterize", {{K::Bytes, "bits", 1, 0, 8}},
     [](TextureLayer& t, TextureLayer*, const Op& o) { Posterize(t, o.bytes[0]); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * 0.5; },
     "drops the low bits of every channel (0 changes nothing, 8 makes the picture black)"},
    {22, "Sharpen", {{K::Bytes, "passes"}},
     [](TextureLayer& t, TextureLayer*, const Op& o) { Sharpen(t, o.bytes[0]); }, nullptr,
     [](const Op& o, const LayerSizes& s) {
         // Everything is multiplied by the passes, so 0 passes cost nothing. On a layer 1 wide and
         // 512 high a pass is about 538 ns for pixels and 2560 ns for rows, so leaving out the row
         // term would badly underrate narrow layers.
         return o.bytes[0] * (Target(o, s) * 1.05 + 8.0 + 5.0 * Rows(o, s)); },
     "passes of twice each pixel less a quarter of each of its four neighbours"},
    {23, "Add", {{K::Layer, "source layer"}},
     [](TextureLayer& t, TextureLayer* l, const Op& o) { Add(t, l[o.source]); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Source(o, s) * 2.5; },
     "adds the source to the target channel by channel, up to 255"},
    {24, "Copy", {{K::Layer, "source layer"}},
     [](TextureLayer& t, TextureLayer* l, const Op& o) { Copy(t, l[o.source]); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Source(o, s) * 0.3; },
     "the source layer's picture, at its size", Resize::LikeSource},
    {25, "FlowBlur", {{K::Layer, "source layer"}, {K::Bytes, "steps", 1, 1, 255}},
     [](TextureLayer& t, TextureLayer* l, const Op& o) { FlowBlur(t, l[o.source], o.bytes[0]); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * (19.0 + 2.9 * o.bytes[0]); },
     "smears the target along directions that the source's brightness chooses, the mean of "
     "steps pixels along each"},
    {26, "BumpEnvironment", {{K::Layer, "source layer"}, {K::Bytes, "depth"}},
     [](TextureLayer& t, TextureLayer* l, const Op& o) { BumpEnvironment(t, l[o.source], o.bytes[0]); },
     CheckBumpSource,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * 7.3; },
     "the target as a height field lit by the source as its surroundings, looked up depth / 4 "
     "pixels away per grey step of slope; the source needs a size"},
    {27, "Blend", {{K::Layer, "source layer"}, {K::Bytes, "weight"}},
     [](TextureLayer& t, TextureLayer* l, const Op& o) { Blend(t, l[o.source], o.bytes[0]); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Source(o, s) * 5.0; },
     "weight / 255 of the source and the rest of the target"},
    {28, "Multiply", {{K::Layer, "source layer"}},
     [](TextureLayer& t, TextureLayer* l, const Op& o) { Multiply(t, l[o.source]); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Source(o, s) * 0.5; },
     "the target times the source channel by channel: white keeps it, black makes it black"},
    {29, "Scatter", {{K::Layer, "source layer"}, {K::Size, "size"}, {K::Bytes, "seed"}, {K::Bytes, "count"}},
     [](TextureLayer& t, TextureLayer* l, const Op& o) {
         Scatter(t, l[o.source], o.width, o.height, o.bytes[0], o.bytes[1]); },
     nullptr,
     // A source that is the target is stamped at the new size.
     [](const Op& o, const LayerSizes& s) {
         // Scatter sets the target's size before it reads the source's, so a layer stamped on
         // itself must be priced at its new size. Going from 64 x 64 to 256 x 256, the old size
         // would put the stamping 16 times too low.
         return Own(o) * 0.7 + (o.source == o.TargetLayer() ? Own(o) : Source(o, s)) * 3.5 * o.bytes[1]; },
     "a new picture of size with the source stamped on it count times at places drawn from "
     "seed, adding up where stamps meet"},
    {30, "Overlay", {{K::Layer, "source layer"}},
     [](TextureLayer& t, TextureLayer* l, const Op& o) { Overlay(t, l[o.source]); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Source(o, s) * 1.0; },
     "source channels above 128 lighten the target, below 128 darken it, 128 keeps it"},
    {31, "Subtract", {{K::Layer, "source layer"}},
     [](TextureLayer& t, TextureLayer* l, const Op& o) { Subtract(t, l[o.source]); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Source(o, s) * 2.4; },
     "takes the source from the target channel by channel, down to 0"},
    {32, "Blur", {{K::Bytes, "passes"}},
     [](TextureLayer& t, TextureLayer*, const Op& o) { Blur(t, o.bytes[0]); }, nullptr,
     [](const Op& o, const LayerSizes& s) {
         // The 6.0 per pixel is paid once whatever the number of passes, and the rest per pass.
         // Ten passes over 256 x 256 give 393216 + 10 x 21999.52, about 613000 ns.
         return Target(o, s) * 6.0 + o.bytes[0] * (Target(o, s) * 0.32 + 4.0 + 4.0 * Rows(o, s)); },
     "passes of (4 x the pixel + its four neighbours) / 8"},
    {33, "BlurHorizontal", {{K::Bytes, "window", 1, 1, 255}},
     [](TextureLayer& t, TextureLayer*, const Op& o) { BlurHorizontal(t, o.bytes[0]); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * (6.3 + 1.3 * o.bytes[0]); },
     "the mean of window pixels along each row, centred on the pixel"},
    {34, "BlurVertical", {{K::Bytes, "window", 1, 1, 255}},
     [](TextureLayer& t, TextureLayer*, const Op& o) { BlurVertical(t, o.bytes[0]); }, nullptr,
     [](const Op& o, const LayerSizes& s) { return Target(o, s) * (6.3 + 2.4 * o.bytes[0]); },
     "the mean of window pixels down each column, centred on the pixel"},
};
// clang-format on

static_assert(CheckOpcodeTable<kOpcodeTable>());

// Reads the length from the script's first four bytes, lowest byte first, so the bytes 10 02 00 00
// in hex give 528. Those four bytes must be readable. They are not part of the length: Step adds 4
// to get the end offset. Going byte by byte needs no alignment, and widening to u32 first keeps
// the shift by 24 out of the sign bit.
u32 ScriptLength(const u8* script) {
    return u32(script[0]) | u32(script[1]) << 8 | u32(script[2]) << 16 | u32(script[3]) << 24;
}

namespace {

// An operation's operands read from `at` on; every read first checks that its
// bytes lie before the end.
struct OperandReader {
    const u8* script;
    // One past the last readable byte, as an offset from the script's start like the other
    // positions; at never goes beyond it.
    u32 end;
    // Stays at the header while at moves on, so that an error found late can still point back at
    // an earlier operand.
    u32 offset; // the operation's
    // The next unread byte. A reader moves it only over bytes that Need has granted, and where it
    // stands after the last operand gives the operation's length.
    u32 at;
    const OpcodeInfo& info;
    ScriptError& error;

    // Compares with the bytes left instead of computing at + bytes, which could wrap for a large
    // request. The subtraction cannot wrap because at starts at or before end and moves only over
    // granted bytes. With end 100 and at 98, 2 bytes pass and 3 fail.
    bool Need(u32 bytes, const char* what) {
        if (bytes > end - at) {
            return Fail(error, at, "%s: %s runs past the end of the script (byte %u)", info.name,
                        what, end);
        }
        return true;
    }

    bool Size(DecodedOperation& op, const OperandField& field) {
        if (!Need(1, field.label)) {
            return false;
        }
        // The high nibble is the width and the low one the height, each counting halvings from
        // 512. Byte 0x12 gives 256 x 128, 0x00 gives 512 x 512 and 0x99 gives 1 x 1.
        const int a = script[at] >> 4;
        const int b = script[at] & 15;
        // Must come before the shifts below, where a nibble above 9 would make the shift count
        // negative. If both nibbles are bad, the message names the width's.
        if (a > 9 || b > 9) {
            return Fail(error, at, "%s: size nibble %d is above 9 (size byte 0x%02X)", info.name,
                        a > 9 ? a : b, script[at]);
        }
        // Sides are powers of two from 1 to 512 by construction; the operators that wrap
        // coordinates by AND with size - 1 depend on that.
        op.width = 1 << (9 - a);
        op.height = 1 << (9 - b);
        at += 1;
        return true;
    }

    bool Gradient(DecodedOperation& op) {
        if (!Need(1, "gradient key count")) {
            return false;
        }
        const int n = script[at];
        // The upper bound protects the fixed array of keys in the loop below, and the lower one
        // means that a decoded gradient has at least one key.
        if (n < 1 || n > ColorGradient::kMaxKeys) {
            return Fail(error, at, "%s: gradient of %d keys (1..%d allowed)", info.name, n,
                        ColorGradient::kMaxKeys);
        }
        at += 1;
        // The whole gradient is asked for at once, so the loop needs no checks of its own. The
        // count is already limited to 16, which makes this at most 64 bytes.
        if (!Need(u32(4 * n), "gradient")) {
            return false;
        }
        op.gradient.keyCount = u8(n);
        for (int i = 0; i < n; ++i, at += 4) {
            // The four script bytes of a key are position, red, green and blue, in the order of
            // GradientKey's members.
            op.gradient.keys[i] = {script[at], script[at + 1], script[at + 2], script[at + 3]};
        }
        return true;
    }

    bool Layer(DecodedOperation& op, const OperandField& field) {
        if (!Need(1, field.label)) {
            return false;
        }
        op.source = script[at];
        // Run functions, checks and estimates index the layers with this value without looking
        // again, so this is where it has to be stopped.
        if (op.source > kMaxLayerIndex) {
            return Fail(error, at, "%s: source layer %u is not one of 0..%d", info.name, op.source,
                        kMaxLayerIndex);
        }
        at += 1;
        return true;
    }

    bool Bytes(DecodedOperation& op, const OperandField& field) {
        // A field may stand for several bytes in a row, such as the seven of SineDistort; all of
        // them must be there before the first is read.
        if (!Need(field.repeat, field.label)) {
            return false;
        }
        // The position moves with each value, so a range error points at the very byte that is
        // wrong and not at the start of the run.
        for (int i = 0; i < field.repeat; ++i, ++at) {
            const u8 value = script[at];
            if (value < field.minimum || value > field.maximum) {
                return Fail(error, at, "%s: %s %u is outside %u..%u", info.name, field.label, value,
                            field.minimum, field.maximum);
            }
            op.bytes[field.slot + i] = value;
        }
        return true;
    }

    // Rows are read as whole bytes.
    bool Bits(DecodedOperation& op) {
        // Uses the width that the Size operand left in op, so a row must list its Size before its
        // Bits. A 4 x 1 picture would otherwise come to 4 / 8 = 0 bytes. The error points back at
        // the size byte, the first after the header.
        if (op.width < 8) {
            return Fail(error, offset + 2, "%s: width %d is narrower than 8 pixels", info.name,
                        op.width);
        }
        // Exact, since the width is a power of two of at least 8: 64 x 64 takes 512 bytes, and the
        // largest picture, 512 x 512, takes 32768.
        const u32 bytes = u32(op.width) * u32(op.height) / 8;
        if (!Need(bytes, "bitmap")) {
            return false;
        }
        // Points into the script instead of copying, so the decoded operation is usable only while
        // the script's memory stays in place and unchanged.
        op.bits = script + at;
        op.bitBytes = bytes;
        at += bytes;
        return true;
    }

    // Reads one field and leaves at on the next one. Nothing in the script marks where an operand
    // begins, so calls must follow the row's order exactly.
    bool Operand(DecodedOperation& op, const OperandField& field) {
        switch (field.kind) {
        case K::Size:
            return Size(op, field);
        case K::Count:
            if (!Need(1, field.label)) {
                return false;
            }
            // Each nibble stores the count less one, so counts run from 1 to 16 and are never
            // zero: 0x31 is 4 across and 2 down.
            op.countAcross = u8((script[at] >> 4) + 1);
            op.countDown = u8((script[at] & 15) + 1);
            at += 1;
            return true;
        case K::Colour:
            if (!Need(3, field.label)) {
                return false;
            }
            // Packs red, green and blue into 0x00RRGGBB, the layout that the channel masks of the
            // merge in Step use; the top byte stays 0.
            op.colours[field.slot] =
                u32(script[at]) << 16 | u32(script[at + 1]) << 8 | u32(script[at + 2]);
            at += 3;
            return true;
        case K::Gradient:
            return Gradient(op);
        case K::Layer:
            return Layer(op, field);
        case K::Bytes:
            return Bytes(op, field);
        case K::Word:
            if (!Need(2, field.label)) {
                return false;
            }
            // Low byte first: the bytes 08 C0 in hex give 8 + 192 x 256 = 49160, the Shift code
            // for 8 pixels right.
            op.word = u16(script[at] | script[at + 1] << 8);
            at += 2;
            return true;
        case K::Bits:
            return Bits(op);
        }
        return true;
    }
};

} // namespace

// On success op.length tells the caller how far to advance. On failure error is filled and op
// holds whatever was read up to then, so it must not be run. sizes may be null, in which case the
// checks that need layer sizes pass.
bool DecodeOperation(const u8* script, u32 end, u32 offset, const LayerSizes* sizes,
                     DecodedOperation& op, ScriptError& error) {
    // Clears what an earlier decode left in the same object, since a row fills only the members
    // that its own fields name.
    op = DecodedOperation{};
    op.offset = offset;
    // The first test guards the second: with offset beyond end, end - offset would wrap to a huge
    // unsigned number and pass.
    if (offset >= end || end - offset < 2) {
        return Fail(error, offset, "operation header runs past the end of the script (byte %u)",
                    end);
    }
    op.opcode = script[offset];
    op.targetByte = script[offset + 1];
    // Has to precede the table lookup, which has no bounds check.
    if (op.opcode >= kOpcodeCount) {
        return Fail(error, offset, "opcode %u is not one of 0..%d", op.opcode, kOpcodeCount - 1);
    }
    const OpcodeInfo& info = kOpcodeTable[op.opcode];
    if (op.TargetLayer() > kMaxLayerIndex) {
        return Fail(error, offset + 1, "%s: target layer %d is not one of 0..%d", info.name,
                    op.TargetLayer(), kMaxLayerIndex);
    }
    // Starts behind the two header bytes just verified, so the reader begins with at no greater
    // than end.
    OperandReader reader{script, end, offset, offset + 2, info, error};
    for (const OperandField& field : info.Operands()) {
        if (!reader.Operand(op, field)) {
            return false;
        }
    }
    // Includes the header, so adding it to the offset lands on the next operation. A Checker is
    // always 2 + 1 + 1 + 3 + 3 = 10 bytes; a row with a gradient varies with its key count.
    op.length = reader.at - offset;
    // Runs last because these rules compare operands with each other or with the layers, and rely
    // on every operand having passed its own range test.
    if (info.check != nullptr && !info.check(op, sizes, error)) {
        return false;
    }
    return true;
}

namespace {

// Appends formatted pieces to a fixed buffer and drops what does not fit. With a capacity above 0,
// used stays at or below capacity - 1, on the terminating zero, so each piece overwrites the zero
// of the one before.
struct TextSink {
    char* text;
    std::size_t capacity;
    std::size_t used = 0;

    void Add(const char* format, ...) {
        if (used >= capacity) {
            return;
        }
        std::va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(text + used, capacity - used, format, args);
        va_end(args);
        // vsnprintf returns the length it wanted, not what it wrote, hence the clamp: with
        // capacity 16 and used 10, a piece of 20 sets used to 15, and later pieces then add
        // nothing. A negative result is an encoding error and leaves used alone.
        if (n > 0) {
            used = std::min(capacity - 1, used + std::size_t(n));
        }
    }
};

void AddChannels(TextSink& sink, u8 targetByte) {
    const bool red = targetByte & 0x80, green = targetByte & 0x40, blue = targetByte & 0x20;
    if (red && green && blue) {
        sink.Add("all channels");
    } else if (!red && !green && !blue) {
        sink.Add("no channels");
    } else {
        // Stays empty until a colour has been written, so commas appear only between names: 0xA0
        // prints as channels red, blue.
        const char* separator = "";
        sink.Add("channels ");
        if (red) {
            sink.Add("red");
            separator = ", ";
        }
        if (green) {
            sink.Add("%sgreen", separator);
            separator = ", ";
        }
        if (blue) {
            sink.Add("%sblue", separator);
        }
    }
    // The unused bit is shown only where a script sets it, so that the line still
    // says every bit of the target byte.
    if (targetByte & 0x10) {
        sink.Add(", bit 4");
    }
}

} // namespace

// Writes one line such as Add -> layer 1, all channels, source layer 0, cut to capacity if need
// be. op must come from a successful decode, because its opcode indexes the table unchecked. With
// capacity 0 there is no room even for the terminating zero, and text is not touched.
void FormatOperation(const DecodedOperation& op, char* text, std::size_t capacity) {
    if (capacity == 0) {
        return;
    }
    text[0] = '\0';
    TextSink sink{text, capacity};
    const OpcodeInfo& info = kOpcodeTable[op.opcode];
    sink.Add("%s -> layer %d, ", info.name, op.TargetLayer());
    AddChannels(sink, op.targetByte);
    for (const OperandField& field : info.Operands()) {
        sink.Add(", ");
        switch (field.kind) {
        case K::Size:
            sink.Add("%d x %d", op.width, op.height);
            break;
        case K::Count:
            sink.Add("%s %d x %d", field.label, op.countAcross, op.countDown);
            break;
        case K::Colour:
            sink.Add("%s #%06X", field.label, op.colours[field.slot]);
            break;
        case K::Gradient:
            sink.Add("%s", field.label);
            for (int i = 0; i < op.gradient.keyCount; ++i) {
                const GradientKey& key = op.gradient.keys[i];
                // The first key follows the label after a space and later ones after a comma:
                // gradient 0: #000000, 255: #FFFFFF.
                sink.Add("%s %u: #%02X%02X%02X", i == 0 ? "" : ",", key.position, key.red,
                         key.green, key.blue);
            }
            break;
        case K::Layer:
            sink.Add("%s %u", field.label, op.source);
            break;
        case K::Bytes:
            if (field.repeat == 1) {
                sink.Add("%s %u", field.label, op.bytes[field.slot]);
            } else {
                // A field of several bytes prints as one list from consecutive slots, such as
                // p1..p6 = 1, 2 and so on, where a single byte prints as label and value.
                sink.Add("%s =", field.label);
                for (int i = 0; i < field.repeat; ++i) {
                    sink.Add("%s %u", i == 0 ? "" : ",", op.bytes[field.slot + i]);
                }
            }
            break;
        case K::Word:
            sink.Add("%s %u", field.label, op.word);
            break;
        case K::Bits:
            // Gives the number of bytes and not their contents, and since the label already reads
            // as a unit it comes second: 512 bytes of bits.
            sink.Add("%u %s", op.bitBytes, field.label);
            break;
        }
    }
}
