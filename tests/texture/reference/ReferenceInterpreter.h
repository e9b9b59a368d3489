/*
 * Turns a script of packed image operations into six layers of pixels. The constructor copies the
 * script together with its four-byte length, Run resets the layers and repeats Step until the
 * offset reaches the end, and Step hands one operation to RunOperator. That calls the operator on
 * the target layer and returns the operation's length, which moves the offset on. A layer exists
 * twice, as the working image the operators change and as the output store that remembers the
 * channels an operation masks off; Step leaves the two equal over the layer's area.
 */
#pragma once

// The plain interpreter beside ReferenceOperators.h: decodes one operation at a
// time straight from the script bytes, runs the plain operator and merges its
// result into the layer's output store channel by channel. It trusts its script
// (the tests give it well-formed ones only).

#include <array>
#include <cstddef>
#include <vector>

#include "ReferenceOperators.h"

namespace texref {

class Generator {
public:
    static constexpr int kLayers = 6;

    explicit Generator(const u8* script) {
        // The length is little-endian and doesn't count its own four bytes: 0A 00 00 00 means 10
        // bytes of operations, so end becomes 14.
        const u32 length =
            u32(script[0]) | u32(script[1]) << 8 | u32(script[2]) << 16 | u32(script[3]) << 24;
        bytes.assign(script, script + length + 4);
        end = length + 4;
        // Room behind the last operation, since an operation's bytes are read
        // before its opcode says which of them it has.
        bytes.resize(bytes.size() + 16, 0);
        for (auto& o : output) {
            o.assign(kStorePixels, 0);
        }
    }

    // Can be called again for the same result: sizes and output go back to zero, and rnd needs no
    // reset because each operator that draws from it seeds it first.
    void Run() {
        offset = 4;
        for (int i = 0; i < kLayers; ++i) {
            layers[i].w = 0;
            layers[i].h = 0;
            std::fill(output[i].begin(), output[i].end(), 0u);
        }
        while (Step()) {
        }
    }

    bool Step() {
        if (offset >= end) {
            return false;
        }
        const u8* op = bytes.data() + offset;
        const u8 opcode = op[0];
        const u8 target = op[1];
        // The top three bits of the target byte choose the channels to write. 0xA2 selects red and
        // blue of layer 2, so M is 0xFF00FF and K, the channels kept, is 0x00FF00.
        u32 M = 0;
        if (target & 0x80) {
            M |= 0xFF0000u;
        }
        if (target & 0x40) {
            M |= 0x00FF00u;
        }
        if (target & 0x20) {
            M |= 0x0000FFu;
        }
        const u32 K = 0xFFFFFFu & ~M;
        // The low four bits index the layers directly, so they must stay below kLayers.
        Layer& T = layers[target & 15];
        std::vector<u32>& O = output[target & 15];

        offset += RunOperator(opcode, T, op);

        // Runs after the operator because T may have a new size by then. Writing the merged pixel
        // back lets the next operation start from what was really output. M and K together cover
        // 24 bits, so the top byte that Invert sets is dropped here.
        for (int i = 0; i < T.w * T.h; ++i) {
            O[i] = (T.px[i] & M) | (O[i] & K);
            T.px[i] = O[i];
        }
        return offset < end;
    }

    std::vector<u8> bytes;
    u32 end = 4;
    u32 offset = 4;
    std::array<Layer, kLayers> layers;
    std::array<std::vector<u32>, kLayers> output;
    Random rnd;

private:
    // Sizes are powers of two counted down from 512: nibble 0 gives 512, 1 gives 256, 9 gives 1.
    // Two zero nibbles fill kStorePixels exactly.
    static int SizeOf(u8 nibble) { return 1 << ((9 - nibble) & 15); }
    static u32 ColourAt(const u8* p) { return Pack(p[0], p[1], p[2]); }
    // Reads a gradient block at p; returns its length.
    static int GradientAt(const u8* p, Gradient& g) {
        g.count = p[0];
        for (int k = 0; k < g.count; ++k) {
            g.keys[k] = Key{p[1 + 4 * k], p[2 + 4 * k], p[3 + 4 * k], p[4 + 4 * k]};
        }
        return 1 + 4 * g.count;
    }

    // Runs the operation at op; returns its length.
    u32 RunOperator(u8 opcode, Layer& T, const u8* op) {
        const int w = SizeOf(op[2] >> 4);
        const int h = SizeOf(op[2] & 15);
        const int across = (op[3] >> 4) + 1;
        const int down = (op[3] & 15) + 1;
        Gradient g;
        const u16 word = u16(op[2] | op[3] << 8);
        // Byte 2 is a source layer for the combiners but a size or an amount elsewhere, so values
        // past the last layer fall back to layer 0 to keep the reference valid.
        Layer& S = layers[op[2] < kLayers ? op[2] : 0];
        switch (opcode) {
        case 0:
            Checker(T, w, h, across, down, ColourAt(op + 4), ColourAt(op + 7));
            return 10;
        case 1: {
            // With two keys n is 9, so the roughness is byte 13, the seed byte 14 and the length
            // 15.
            const int n = GradientAt(op + 4, g);
            Plasma(rnd, T, g, w, h, across, down, op[4 + n], op[5 + n]);
            return 6 + n;
        }
        case 2: {
            const int n = GradientAt(op + 3, g);
            RadialGradient(T, g, w, h, op[3 + n]);
            return 4 + n;
        }
        case 3: {
            const int n = GradientAt(op + 3, g);
            Noise(rnd, T, g, w, h, op[3 + n]);
            return 4 + n;
        }
        case 4:
            Bitmap(T, ColourAt(op + 3), ColourAt(op + 6), w, h, op + 9);
            // One bit a pixel follows the nine fixed bytes: 64 by 32 adds 256 bytes, 265 in all.
            return 9 + u32(w) * u32(h) / 8;
        case 5: {
            const int n = GradientAt(op + 4, g);
            const u8* p = op + 4 + n;
            SinePlasma(T, g, w, h, across, down, p[0], p[1], p[2], p[3], p[4], p[5]);
            return 10 + n;
        }
        case 6:
            Flip(T, op[2]);
            return 3;
        case 7:
            SineDistort(T, op[2], op[3], op[4], op[5], op[6], op[7], op[8]);
            return 9;
        case 8:
            Shift(T, word);
            return 4;
        case 9:
            Pixelate(T, op[2]);
            return 3;
        case 10:
            Jitter(rnd, T, op[2], op[3]);
            return 4;
        case 11:
            Rotate90(T, op[2]);
            return 3;
        case 12:
            Twirl(T, word);
            return 4;
        case 13:
            Brightness(T, op[2]);
            return 3;
        case 14:
            EdgeShade(T);
            return 2;
        case 15:
            EdgeShadeStrong(T);
            return 2;
        case 16:
            Contrast(T, op[2]);
            return 3;
        case 17:
            EdgeDetect(T);
            return 2;
        case 18:
            Emboss(T, op[2]);
            return 3;
        case 19:
            Greyscale(T);
            return 2;
        case 20:
            Invert(T);
            return 2;
        case 21:
            Posterize(T, op[2]);
            return 3;
        case 22:
            Sharpen(T, op[2]);
            return 3;
        case 23:
            Add(T, S);
            return 3;
        case 24:
            Copy(T, S);
            return 3;
        case 25:
            FlowBlur(T, S, op[3]);
            return 4;
        case 26:
            BumpEnvironment(T, S, op[3]);
            return 4;
        case 27:
            Blend(T, S, op[3]);
            return 4;
        case 28:
            Multiply(T, S);
            return 3;
        case 29:
            // Byte 2 names the source here, so the new size comes from byte 3.
            Scatter(rnd, T, S, SizeOf(op[3] >> 4), SizeOf(op[3] & 15), op[4], op[5]);
            return 6;
        case 30:
            Overlay(T, S);
            return 3;
        case 31:
            Subtract(T, S);
            return 3;
        case 32:
            Blur(T, op[2]);
            return 3;
        case 33:
            BlurHorizontal(T, op[2]);
            return 3;
        case 34:
            BlurVertical(T, op[2]);
            return 3;
        default:
            // This is 16 more than end, so the offset lands past the end wherever the operation
            // began.
            return u32(bytes.size()); // not a well-formed script: stop
        }
    }
};

} // namespace texref
