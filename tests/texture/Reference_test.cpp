// The engine held against the plain implementation in reference/: whole stored
// scripts first (every output store, every pixel), then operator by operator on
// random pictures and operands.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "reference/ReferenceInterpreter.h"
#include "texture/Combiners.h"
#include "texture/Filters.h"
#include "texture/Generators.h"
#include "texture/Random.h"
#include "texture/RandomOperation.h"
#include "texture/ScriptEncoder.h"
#include "texture/SplitMix.h"
#include "texture/StoredScripts.h"
#include "texture/Texture.h"

namespace {

// Where two stores first differ, and how many pixels differ, for the failure text.
struct Difference {
    // Stays -1 while no difference has been found; callers test this rather than count.
    int first = -1;
    int count = 0;
    u32 engine = 0;
    u32 reference = 0;
};

// The mask picks the bits that count: 0xFFFFFFFF for output stores, where alpha must match too,
// and 0x00FFFFFF for the layers of single operators. Both arrays must hold count words; a count of
// 0 reports no difference.
Difference Compare(const u32* engine, const u32* reference, int count, u32 mask) {
    Difference d;
    for (int i = 0; i < count; ++i) {
        if ((engine[i] & mask) != (reference[i] & mask)) {
            if (d.first < 0) {
                d.first = i;
                // The words are kept unmasked, so the failure text also shows bits that were not
                // compared.
                d.engine = engine[i];
                d.reference = reference[i];
            }
            ++d.count;
        }
    }
    return d;
}

// Turns the index into a position: 300 in a picture 256 wide is (44, 1). Whole stores are
// compared, so a difference may lie below the picture, or the layer may have no size; with a width
// of 0 the bare index is printed as x, which avoids dividing by 0.
std::string Describe(const Difference& d, int width) {
    if (d.first < 0) {
        return "same";
    }
    char text[160];
    std::snprintf(text, sizeof text, "%d pixels differ, first at (%d, %d): engine %08X, plain %08X",
                  d.count, width > 0 ? d.first % width : d.first, width > 0 ? d.first / width : 0,
                  d.engine, d.reference);
    return text;
}

TEST(Reference, EveryStoredScriptGivesThePlainOutputStores) {
    for (const StoredScript& stored : kStoredScripts) {
        SCOPED_TRACE(stored.name);
        TextureGenerator engine;
        // The generator is the process's: both start from the same state, which a
        // script that draws nothing must leave as it was.
        rng::srand(12345u);
        engine.SetScript(stored.bytes);
        engine.Run();
        ASSERT_FALSE(engine.error.failed) << engine.error.message;

        texref::Generator plain(stored.bytes);
        plain.rnd.Seed(12345u);
        plain.Run();

        // The parts go on drawing from where the script left the generator.
        EXPECT_EQ(rng::rand(), plain.rnd.Next());

        for (int i = 0; i < TextureGenerator::kLayerCount; ++i) {
            SCOPED_TRACE("output " + std::to_string(i));
            EXPECT_EQ(engine.layers[i].width, plain.layers[i].w);
            EXPECT_EQ(engine.layers[i].height, plain.layers[i].h);
            // The comparison covers the whole store, not just width x height, so pixels left
            // outside the current picture have to agree as well.
            const Difference d = Compare(engine.output[i], plain.output[i].data(),
                                         texref::kStorePixels, 0xFFFFFFFFu);
            EXPECT_LT(d.first, 0) << Describe(d, plain.layers[i].w);
        }
    }
}

// ------------------------------------------------------------ operator by operator

// Our own generator, so that every standard library draws the same cases.
using Picker = SplitMix;

int Side(Picker& pick) {
    return 1 << pick.Between(0, 8);
}

// FNV-1a of a case's name: its seed, kept when cases are added or moved.
std::uint64_t NameSeed(const char* name) {
    std::uint64_t hash = 1469598103934665603ull;
    for (; *name != '\0'; ++name) {
        // The cast keeps the hash the same whether char is signed or not.
        hash = (hash ^ u8(*name)) * 1099511628211ull;
    }
    return hash;
}

// One random operation: its size (or the target's), the source's size, the plain
// operands and a gradient.
struct Trial {
    int w = 1, h = 1;
    int sw = 1, sh = 1;
    // Filled with 0 to 255 before the case's pick function runs, which then overwrites just the
    // entries that need a narrower range. What an entry means differs from case to case.
    int b[8] = {};
    texref::Gradient gradient;
    std::vector<u8> bits;
};

// Copies the g.count keys in use; the engine's remaining keys keep their initial values.
ColorGradient ToEngine(const texref::Gradient& g) {
    ColorGradient c;
    c.keyCount = u8(g.count);
    for (int k = 0; k < g.count; ++k) {
        c.keys[k].position = g.keys[k].position;
        c.keys[k].red = g.keys[k].red;
        c.keys[k].green = g.keys[k].green;
        c.keys[k].blue = g.keys[k].blue;
    }
    return c;
}

// Rising positions, mostly from 0 to 255 as in every stored script; now and then
// a ramp that starts late or ends early.
texref::Gradient RandomGradient(Picker& pick) {
    texref::Gradient g;
    // About half the ramps are made with two keys, because the engine's row lookup treats those
    // separately; the others draw 1 to 16.
    g.count = pick.Chance(50) ? 2 : pick.Between(1, 16);
    std::vector<int> positions;
    // Draws again on a repeat, so positions are distinct and no span between two keys has a width
    // of 0. At most 16 of 256 positions are wanted, so the loop ends quickly.
    while (int(positions.size()) < g.count) {
        const int p = pick.Between(0, 255);
        if (std::find(positions.begin(), positions.end(), p) == positions.end()) {
            positions.push_back(p);
        }
    }
    std::sort(positions.begin(), positions.end());
    // Done after the sort, the change keeps the order and the distinctness: the first position can
    // only fall and the last only rise. A single key keeps its random place, as it cannot be both
    // ends.
    if (g.count >= 2 && pick.Chance(80)) {
        positions.front() = 0;
        positions.back() = 255;
    }
    for (int k = 0; k < g.count; ++k) {
        // Braces fix the order of the four draws from left to right; as arguments of a function
        // call they could be drawn in another order by another compiler, and the cases would
        // change.
        g.keys[k] = texref::Key{u8(positions[k]), u8(pick.Between(0, 255)),
                                u8(pick.Between(0, 255)), u8(pick.Between(0, 255))};
    }
    return g;
}

// Noise, a few telling channel values (0, 127, 128, 255 and their neighbours), or
// a smooth ramp; alpha stays 0 as in every generated picture.
void FillRandom(Picker& pick, int w, int h, std::vector<u32>& out) {
    out.assign(std::size_t(w) * h, 0);
    const int kind = pick.Between(0, 2);
    static const int kTelling[] = {0, 1, 2, 3, 4, 126, 127, 128, 129, 191, 192, 253, 254, 255};
    const int ox = pick.Between(0, 255), oy = pick.Between(0, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int c[3];
            for (int k = 0; k < 3; ++k) {
                if (kind == 0) {
                    c[k] = pick.Between(0, 255);
                } else if (kind == 1) {
                    c[k] = kTelling[pick.Between(0, int(std::size(kTelling)) - 1)];
                } else {
                    // Red rises by 1 across and 3 down, green by 2 and 2, blue by 3 and 1. The
                    // mask wraps 255 to 0, which puts a sharp edge into the smooth ramp.
                    c[k] = (ox + x * (k + 1) + oy + y * (3 - k)) & 0xFF;
                }
            }
            out[std::size_t(y) * w + x] = texref::Pack(c[0], c[1], c[2]);
        }
    }
}

// Gives both sides the same picture. Only w x h words are written, so the rest of each store keeps
// what earlier trials left there, and an operator that read past its picture would see old pixels.
void Load(const std::vector<u32>& pixels, int w, int h, TextureLayer& engine,
          texref::Layer& plain) {
    engine.width = plain.w = w;
    engine.height = plain.h = h;
    std::copy(pixels.begin(), pixels.end(), engine.pixels);
    std::copy(pixels.begin(), pixels.end(), plain.px.begin());
}

using PickFn = void (*)(Picker&, Trial&);
using EngineFn = void (*)(TextureLayer& target, const TextureLayer& source, const Trial&);
using PlainFn = void (*)(texref::Layer& target, const texref::Layer& source, texref::Random&,
                         const Trial&);

// One operator with its two implementations. The test draws a Trial, lets pick narrow it, then
// hands the same Trial to engine and plain, so both lambdas have to pass the operands in matching
// order. The name seeds the draws, names the test and has to equal the name in kOpcodeTable;
// renaming a case gives it different trials.
struct OperatorCase {
    const char* name;
    int trials;
    PickFn pick;
    EngineFn engine;
    PlainFn plain;
};

// The exponent of the largest power of two not above v, for v of at least 1: 64 gives 6, 20 gives
// 4. An argument of 0 also gives 0.
int Log2(int v) {
    int n = 0;
    while ((1 << (n + 1)) <= v) {
        ++n;
    }
    return n;
}

// A power of two from 1 to 16 that does not exceed side.
int TileCount(Picker& pick, int side) {
    // The exponent is held to that of the side, so a tile is at least one pixel: a side of 4
    // allows 1, 2 or 4 tiles.
    return 1 << pick.Between(0, std::min(4, Log2(side)));
}

// For operators that take the drawn sizes and bytes as they are.
void PickNothing(Picker&, Trial&) {}
void PickGradient(Picker& pick, Trial& t) {
    t.gradient = RandomGradient(pick);
}
// These combiners read the source at the target's own positions, so the source must not be
// smaller.
void PickSameSize(Picker&, Trial& t) {
    t.sw = t.w;
    t.sh = t.h;
}
// Up to 1024 pixels, as in 32 x 32, a trial may run 120 passes; larger pictures stop at 12 to keep
// the run short.
int Passes(Picker& pick, const Trial& t) {
    return t.w * t.h <= 1024 ? pick.Between(0, 120) : pick.Between(0, 12);
}

// The rows are matched with the opcode table by name, not by place. The engine's operands are
// narrowed to u8 or u16 by casts, so a pick function must keep its values within that width or the
// two sides would be given different numbers.
const OperatorCase kOperatorCases[] = {
    // generators
    {"Checker", 40,
     [](Picker& pick, Trial& t) {
         t.b[0] = 1 << pick.Between(0, 4);
         t.b[1] = 1 << pick.Between(0, 4);
     },
     [](TextureLayer& T, const TextureLayer&, const Trial& t) {
         // The first colour is a grey, 0x80 giving 0x808080; the second leaves green at 0, 0x80
         // giving 0x800080, so mixed-up channels show.
         texop::Checker(T, t.w, t.h, u8(t.b[0]), u8(t.b[1]), u32(t.b[2]) * 0x10101u,
                        u32(t.b[3]) * 0x10001u);
     },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::Checker(T, t.w, t.h, t.b[0], t.b[1], u32(t.b[2]) * 0x10101u,
                         u32(t.b[3]) * 0x10001u);
     }},
    {"Plasma", 60,
     [](Picker& pick, Trial& t) {
         PickGradient(pick, t);
         // The roughness in b[2] and the seed in b[3] stay as drawn; only the tile counts depend
         // on the size.
         t.b[0] = TileCount(pick, t.w);
         t.b[1] = TileCount(pick, t.h);
     },
     [](TextureLayer& T, const TextureLayer&, const Trial& t) {
         texop::Plasma(T, ToEngine(t.gradient), t.w, t.h, u8(t.b[0]), u8(t.b[1]), u8(t.b[2]),
                       u8(t.b[3]));
     },
     [](texref::Layer& T, const texref::Layer&, texref::Random& rnd, const Trial& t) {
         texref::Plasma(rnd, T, t.gradient, t.w, t.h, t.b[0], t.b[1], t.b[2], t.b[3]);
     }},
    {"RadialGradient", 40,
     [](Picker& pick, Trial& t) {
         PickGradient(pick, t);
         // Starts at 1, since the operator divides by this scale.
         t.b[0] = pick.Between(1, 255);
     },
     [](TextureLayer& T, const TextureLayer&, const Trial& t) {
         texop::RadialGradient(T, ToEngine(t.gradient), t.w, t.h, u8(t.b[0]));
     },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::RadialGradient(T, t.gradient, t.w, t.h, t.b[0]);
     }},
    {"Noise", 30, PickGradient,
     [](TextureLayer& T, const TextureLayer&, const Trial& t) {
         texop::Noise(T, ToEngine(t.gradient), t.w, t.h, u8(t.b[0]));
     },
     [](texref::Layer& T, const texref::Layer&, texref::Random& rnd, const Trial& t) {
         texref::Noise(rnd, T, t.gradient, t.w, t.h, t.b[0]);
     }},
    {"Bitmap", 30,
     [](Picker& pick, Trial& t) {
         // The width is drawn again, from 8 up, so that a row fills whole bytes. This has to come
         // before the resize, which counts w * h / 8 bytes: 8 x 1 takes one byte, 256 x 256 takes
         // 8192.
         t.w = 1 << pick.Between(3, 8);
         t.bits.resize(std::size_t(t.w) * t.h / 8);
         for (u8& byte : t.bits) {
             byte = u8(pick.Between(0, 255));
         }
     },
     [](TextureLayer& T, const TextureLayer&, const Trial& t) {
         // The low bytes 0x30 and 0x07 differ, so the colours for 1-bits and 0-bits can never be
         // the same.
         texop::Bitmap(T, u32(t.b[0]) << 8 | 0x30, u32(t.b[1]) << 16 | 0x7, t.w, t.h,
                       t.bits.data());
     },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::Bitmap(T, u32(t.b[0]) << 8 | 0x30, u32(t.b[1]) << 16 | 0x7, t.w, t.h,
                        t.bits.data());
     }},
    {"SinePlasma", 60,
     [](Picker& pick, Trial& t) {
         PickGradient(pick, t);
         // The counts go in b[6] and b[7] because b[0] to b[5] are the operator's six plain bytes;
         // the calls pass the counts first.
         t.b[6] = pick.Between(1, 16);
         t.b[7] = pick.Between(1, 16);
     },
     [](TextureLayer& T, const TextureLayer&, const Trial& t) {
         texop::SinePlasma(T, ToEngine(t.gradient), t.w, t.h, u8(t.b[6]), u8(t.b[7]), u8(t.b[0]),
                           u8(t.b[1]), u8(t.b[2]), u8(t.b[3]), u8(t.b[4]), u8(t.b[5]));
     },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::SinePlasma(T, t.gradient, t.w, t.h, t.b[6], t.b[7], t.b[0], t.b[1], t.b[2], t.b[3],
                            t.b[4], t.b[5]);
     }},
    // filters
    {"Flip", 30, PickNothing,
     [](TextureLayer& T, const TextureLayer&, const Trial& t) { texop::Flip(T, u8(t.b[0])); },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::Flip(T, t.b[0]);
     }},
    {"SineDistort", 60, PickNothing,
     [](TextureLayer& T, const TextureLayer&, const Trial& t) {
         texop::SineDistort(T, u8(t.b[0]), u8(t.b[1]), u8(t.b[2]), u8(t.b[3]), u8(t.b[4]),
                            u8(t.b[5]), u8(t.b[6]));
     },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::SineDistort(T, t.b[0], t.b[1], t.b[2], t.b[3], t.b[4], t.b[5], t.b[6]);
     }},
    {"Shift", 40, PickNothing,
     [](TextureLayer& T, const TextureLayer&, const Trial& t) {
         // A 16-bit operand made low byte first: b[0] = 0x34 and b[1] = 0x12 give 0x1234.
         texop::Shift(T, u16(t.b[0] | t.b[1] << 8));
     },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::Shift(T, t.b[0] | t.b[1] << 8);
     }},
    {"Pixelate", 40,
     [](Picker& pick, Trial& t) { t.b[0] = pick.Between(0, Log2(std::min(t.w, t.h))); },
     [](TextureLayer& T, const TextureLayer&, const Trial& t) { texop::Pixelate(T, u8(t.b[0])); },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::Pixelate(T, t.b[0]);
     }},
    {"Jitter", 40, PickNothing,
     [](TextureLayer& T, const TextureLayer&, const Trial& t) {
         texop::Jitter(T, u8(t.b[0]), u8(t.b[1]));
     },
     [](texref::Layer& T, const texref::Layer&, texref::Random& rnd, const Trial& t) {
         texref::Jitter(rnd, T, t.b[0], t.b[1]);
     }},
    {"Rotate90", 30,
     [](Picker& pick, Trial& t) {
         // Mostly 0 to 7, two full rounds of four quarter turns; one time in ten the whole byte
         // range is open.
         t.b[0] = pick.Chance(90) ? pick.Between(0, 7) : pick.Between(0, 255);
     },
     [](TextureLayer& T, const TextureLayer&, const Trial& t) { texop::Rotate90(T, u8(t.b[0])); },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::Rotate90(T, t.b[0]);
     }},
    {"Twirl", 50, PickNothing,
     [](TextureLayer& T, const TextureLayer&, const Trial& t) {
         texop::Twirl(T, u16(t.b[0] | t.b[1] << 8));
     },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::Twirl(T, t.b[0] | t.b[1] << 8);
     }},
    {"Brightness", 30, PickNothing,
     [](TextureLayer& T, const TextureLayer&, const Trial& t) { texop::Brightness(T, u8(t.b[0])); },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::Brightness(T, t.b[0]);
     }},
    {"EdgeShade", 30, PickNothing,
     [](TextureLayer& T, const TextureLayer&, const Trial&) { texop::EdgeShade(T); },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial&) {
         texref::EdgeShade(T);
     }},
    {"EdgeShadeStrong", 30, PickNothing,
     [](TextureLayer& T, const TextureLayer&, const Trial&) { texop::EdgeShadeStrong(T); },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial&) {
         texref::EdgeShadeStrong(T);
     }},
    {"Contrast", 60, PickNothing,
     [](TextureLayer& T, const TextureLayer&, const Trial& t) { texop::Contrast(T, u8(t.b[0])); },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::Contrast(T, t.b[0]);
     }},
    {"EdgeDetect", 30, PickNothing,
     [](TextureLayer& T, const TextureLayer&, const Trial&) { texop::EdgeDetect(T); },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial&) {
         texref::EdgeDetect(T);
     }},
    {"Emboss", 40,
     [](Picker& pick, Trial& t) { t.b[0] = pick.Chance(85) ? pick.Between(0, 7) : t.b[0]; },
     [](TextureLayer& T, const TextureLayer&, const Trial& t) { texop::Emboss(T, u8(t.b[0])); },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::Emboss(T, t.b[0]);
     }},
    {"Greyscale", 20, PickNothing,
     [](TextureLayer& T, const TextureLayer&, const Trial&) { texop::Greyscale(T); },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial&) {
         texref::Greyscale(T);
     }},
    {"Invert", 20, PickNothing,
     [](TextureLayer& T, const TextureLayer&, const Trial&) { texop::Invert(T); },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial&) {
         texref::Invert(T);
     }},
    {"Posterize", 30, [](Picker& pick, Trial& t) { t.b[0] = pick.Between(0, 8); },
     [](TextureLayer& T, const TextureLayer&, const Trial& t) { texop::Posterize(T, u8(t.b[0])); },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::Posterize(T, t.b[0]);
     }},
    {"Sharpen", 40, [](Picker& pick, Trial& t) { t.b[0] = Passes(pick, t); },
     [](TextureLayer& T, const TextureLayer&, const Trial& t) { texop::Sharpen(T, u8(t.b[0])); },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::Sharpen(T, t.b[0]);
     }},
    {"Blur", 40, [](Picker& pick, Trial& t) { t.b[0] = Passes(pick, t); },
     [](TextureLayer& T, const TextureLayer&, const Trial& t) { texop::Blur(T, u8(t.b[0])); },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::Blur(T, t.b[0]);
     }},
    {"BlurHorizontal", 30, [](Picker& pick, Trial& t) { t.b[0] = pick.Between(1, 255); },
     [](TextureLayer& T, const TextureLayer&, const Trial& t) {
         texop::BlurHorizontal(T, u8(t.b[0]));
     },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::BlurHorizontal(T, t.b[0]);
     }},
    {"BlurVertical", 30, [](Picker& pick, Trial& t) { t.b[0] = pick.Between(1, 255); },
     [](TextureLayer& T, const TextureLayer&, const Trial& t) {
         texop::BlurVertical(T, u8(t.b[0]));
     },
     [](texref::Layer& T, const texref::Layer&, texref::Random&, const Trial& t) {
         texref::BlurVertical(T, t.b[0]);
     }},
    // combiners
    {"Add", 20, PickSameSize,
     [](TextureLayer& T, const TextureLayer& S, const Trial&) { texop::Add(T, S); },
     [](texref::Layer& T, const texref::Layer& S, texref::Random&, const Trial&) {
         texref::Add(T, S);
     }},
    {"Subtract", 20, PickSameSize,
     [](TextureLayer& T, const TextureLayer& S, const Trial&) { texop::Subtract(T, S); },
     [](texref::Layer& T, const texref::Layer& S, texref::Random&, const Trial&) {
         texref::Subtract(T, S);
     }},
    {"Multiply", 30, PickSameSize,
     [](TextureLayer& T, const TextureLayer& S, const Trial&) { texop::Multiply(T, S); },
     [](texref::Layer& T, const texref::Layer& S, texref::Random&, const Trial&) {
         texref::Multiply(T, S);
     }},
    {"Blend", 30, PickSameSize,
     [](TextureLayer& T, const TextureLayer& S, const Trial& t) { texop::Blend(T, S, u8(t.b[0])); },
     [](texref::Layer& T, const texref::Layer& S, texref::Random&, const Trial& t) {
         texref::Blend(T, S, t.b[0]);
     }},
    {"Overlay", 30, PickSameSize,
     [](TextureLayer& T, const TextureLayer& S, const Trial&) { texop::Overlay(T, S); },
     [](texref::Layer& T, const texref::Layer& S, texref::Random&, const Trial&) {
         texref::Overlay(T, S);
     }},
    {"Copy", 20, PickNothing,
     [](TextureLayer& T, const TextureLayer& S, const Trial&) { texop::Copy(T, S); },
     [](texref::Layer& T, const texref::Layer& S, texref::Random&, const Trial&) {
         texref::Copy(T, S);
     }},
    {"FlowBlur", 40,
     [](Picker& pick, Trial& t) {
         // The source is read at the target's indices, so it is at least as large.
         t.sw = std::min(256, t.w << pick.Between(0, 1));
         // Same height and a width equal or doubled, held to 256: a target of 64 x 32 gets a
         // source of 64 x 32 or 128 x 32.
         t.sh = t.h;
         // Steps start at 1 because 0 is refused when a script is run. Above 4096 pixels, 64 x 64,
         // the limit drops from 255 to 24 to save time.
         t.b[0] = t.w * t.h > 4096 ? pick.Between(1, 24) : pick.Between(1, 255);
     },
     [](TextureLayer& T, const TextureLayer& S, const Trial& t) {
         texop::FlowBlur(T, S, u8(t.b[0]));
     },
     [](texref::Layer& T, const texref::Layer& S, texref::Random&, const Trial& t) {
         texref::FlowBlur(T, S, t.b[0]);
     }},
    {"BumpEnvironment", 50, PickNothing,
     [](TextureLayer& T, const TextureLayer& S, const Trial& t) {
         texop::BumpEnvironment(T, S, u8(t.b[0]));
     },
     [](texref::Layer& T, const texref::Layer& S, texref::Random&, const Trial& t) {
         texref::BumpEnvironment(T, S, t.b[0]);
     }},
    {"Scatter", 40,
     [](Picker& pick, Trial& t) {
         // The canvas is the operation's size; stamps no larger than it.
         t.sw = 1 << pick.Between(0, Log2(t.w));
         t.sh = 1 << pick.Between(0, Log2(t.h));
         // Keeps b[1] times the stamp's area at or below 2^20 pixels: a 256 x 256 stamp has 2^16,
         // which allows 16, while stamps up to 64 x 64 leave the byte as drawn.
         t.b[1] = std::min(t.b[1], std::max(1, 1 << 20 >> Log2(t.sw * t.sh)));
     },
     [](TextureLayer& T, const TextureLayer& S, const Trial& t) {
         texop::Scatter(T, S, t.w, t.h, u8(t.b[0]), u8(t.b[1]));
     },
     [](texref::Layer& T, const texref::Layer& S, texref::Random& rnd, const Trial& t) {
         texref::Scatter(rnd, T, S, t.w, t.h, t.b[0], t.b[1]);
     }},
};

// Values where a lookup can go wrong: the keys' own positions and their float
// neighbours, 0 and 1 and their neighbours, whole numbers, negatives, values far
// beyond 1, and plain random ones.
std::vector<float> TellingValues(Picker& pick, const texref::Gradient& g) {
    std::vector<float> values = {0.0f,     -0.0f, 0.5f, -0.25f, 0.25f,  1.0f,       -1.0f,
                                 0.99999f, 1.25f, 2.0f, 1e-30f, 3.5e6f, 8388607.5f, 1e9f};
    for (int k = 0; k < g.count; ++k) {
        const float p = float(g.keys[k].position) / 255.0f;
        // nextafter gives the floats directly below and above the key, where a mix-up of < and <=
        // between two keys would show.
        for (float v : {p, std::nextafter(p, 0.0f), std::nextafter(p, 2.0f)}) {
            values.push_back(v);
            // The mirrored value, then the same point three whole ramps further on, where the
            // larger number has fewer bits left for the fraction.
            values.push_back(-v);
            values.push_back(v + 3.0f);
        }
    }
    for (int i = 0; i < 200; ++i) {
        values.push_back(pick.Uniform(-4.0f, 4.0f));
    }
    return values;
}

TEST(Reference, GradientColorGivesThePlainColourForTellingValues) {
    Picker pick(255u);
    int cases = 0;
    for (int gradient = 0; gradient < 300; ++gradient) {
        const texref::Gradient g = RandomGradient(pick);
        const ColorGradient engineGradient = ToEngine(g);
        const std::vector<float> values = TellingValues(pick, g);
        std::vector<u32> row(values.size());
        texop::PreparedGradient(engineGradient).Row(values.data(), row.data(), int(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            const u32 plain = texref::GradientColor(g, values[i]);
            ASSERT_EQ(texop::GradientColor(engineGradient, values[i]), plain)
                << "value " << values[i] << ", " << g.count << " keys from "
                << int(g.keys[0].position) << " to " << int(g.keys[g.count - 1].position);
            ASSERT_EQ(row[i], plain) << "in a row, value " << values[i];
            ++cases;
        }
    }
    // Each gradient brings 14 fixed values, 9 for each key and 200 random ones, at least 223. Over
    // 300 gradients that is 66900 or more, so a total below 60000 means values have been lost.
    EXPECT_GT(cases, 60000);
}

// The grid itself, bit for bit, before any gradient truncates it away; and the
// generator left where the plain one is, so the draws were the same in number.
TEST(Reference, PlasmaSubdivideFillsThePlainGrid) {
    Picker pick(1u);
    for (int trial = 0; trial < 300; ++trial) {
        const int W = Side(pick), H = Side(pick);
        const int roughness = pick.Between(0, 255);
        const u32 seed = u32(pick.Between(0, 255));
        std::vector<float> engine(std::size_t(W) * H, 0.0f), plain(engine.size(), 0.0f);
        // The first point belongs to the caller and has to be set before subdividing; both grids
        // get the same value from 0 to 1.
        engine[0] = plain[0] = float(pick.Between(0, 32767)) / 32767.0f;
        rng::srand(seed);
        texop::PlasmaSubdivide(engine.data(), W, H, W, H, u8(roughness));
        texref::Random rnd;
        rnd.Seed(seed);
        texref::PlasmaSubdivide(rnd, plain.data(), W, H, W, H, roughness);
        SCOPED_TRACE(std::to_string(W) + "x" + std::to_string(H) + " roughness " +
                     std::to_string(roughness));
        for (std::size_t i = 0; i < plain.size(); ++i) {
            // Comparing the bits is stricter than comparing floats, which would take -0.0 for 0.0.
            ASSERT_EQ(std::bit_cast<u32>(engine[i]), std::bit_cast<u32>(plain[i]))
                << "point " << i % W << ", " << i / W << ": " << engine[i] << " vs " << plain[i];
        }
        ASSERT_EQ(rng::rand(), rnd.Next());
    }
}

// One test per operator, named after it
// (Reference/EveryOperator.GivesThePlainPictureOnRandomLayers/Blur), and printed
// by its name where a failure shows the parameter.
void PrintTo(const OperatorCase& c, std::ostream* out) {
    *out << c.name;
}

// Holds no state: the operator case comes in as the test parameter, and a test is made for each
// row of kOperatorCases.
class EveryOperator : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(EveryOperator, GivesThePlainPictureOnRandomLayers) {
    const OperatorCase& c = GetParam();
    // Kept across the trials, so the stores still hold earlier, often larger pictures when a small
    // one is loaded.
    TextureLayer engineTarget, engineSource;
    texref::Layer plainTarget, plainSource;
    // The loop seeds neither this nor the engine's rng; Plasma, for one, takes its seed from b[3].
    texref::Random rnd;
    std::vector<u32> pixels;
    Picker pick(NameSeed(c.name));
    for (int trial = 0; trial < c.trials; ++trial) {
        Trial t;
        // The order of the draws is part of the test: another draw added in the loop changes the
        // trials after it.
        t.w = Side(pick);
        t.h = Side(pick);
        t.sw = Side(pick);
        t.sh = Side(pick);
        for (int& b : t.b) {
            b = pick.Between(0, 255);
        }
        // Has to come before the pictures are filled, since it may change their sizes, as Bitmap
        // and PickSameSize do, and after the loop above, which would overwrite its operands.
        c.pick(pick, t);
        FillRandom(pick, t.w, t.h, pixels);
        Load(pixels, t.w, t.h, engineTarget, plainTarget);
        FillRandom(pick, t.sw, t.sh, pixels);
        Load(pixels, t.sw, t.sh, engineSource, plainSource);

        c.engine(engineTarget, engineSource, t);
        c.plain(plainTarget, plainSource, rnd, t);

        SCOPED_TRACE("trial " + std::to_string(trial) + ": " + std::to_string(t.w) + "x" +
                     std::to_string(t.h) + " source " + std::to_string(t.sw) + "x" +
                     std::to_string(t.sh) + " operands " + std::to_string(t.b[0]) + " " +
                     std::to_string(t.b[1]) + " " + std::to_string(t.b[2]) + " " +
                     std::to_string(t.b[3]) + " " + std::to_string(t.b[4]) + " " +
                     std::to_string(t.b[5]) + " " + std::to_string(t.b[6]) + " keys " +
                     std::to_string(t.gradient.count));
        // The sizes are checked first and stop the test, because the pixel comparison takes both
        // pictures to be laid out with the plain one's width.
        ASSERT_EQ(engineTarget.width, plainTarget.w);
        ASSERT_EQ(engineTarget.height, plainTarget.h);
        // Alpha is masked out: a bare operator may leave it set, as Invert does, and it is the
        // merge into the output that clears it.
        const Difference d = Compare(engineTarget.pixels, plainTarget.px.data(),
                                     plainTarget.w * plainTarget.h, 0x00FFFFFFu);
        EXPECT_LT(d.first, 0) << Describe(d, plainTarget.w);
    }
}

INSTANTIATE_TEST_SUITE_P(Reference, EveryOperator, ::testing::ValuesIn(kOperatorCases),
                         [](const ::testing::TestParamInfo<OperatorCase>& info) {
                             // GoogleTest wants these names unique and made of letters, digits and
                             // underscores.
                             return std::string(info.param.name);
                         });

TEST(Reference, EveryOpcodeHasAnOperatorCase) {
    int total = 0;
    for (const OperatorCase& c : kOperatorCases) {
        total += c.trials;
    }
    // The trials add up to 1260 now, so there is some room to lower counts, but not to thin them
    // out widely.
    EXPECT_GT(total, 1000);
    for (const OpcodeInfo& row : kOpcodeTable) {
        const bool found =
            std::any_of(std::begin(kOperatorCases), std::end(kOperatorCases),
                        [&](const OperatorCase& c) { return std::string(c.name) == row.name; });
        EXPECT_TRUE(found) << row.name;
    }
}

// ------------------------------------------------------------ whole random scripts

// Builds scripts of random operations on random layers with random channel masks.
// The operands come from the table's limits; on top of those it keeps the sizes of
// the six layers as the operations leave them, so that each operation stays within
// the limits that depend on the layers and within the cases the plain
// implementation is held to, with pass counts that keep the run short. The
// operations are descriptions: the encoder writes their bytes.
class ScriptBuilder {
public:
    explicit ScriptBuilder(Picker& pick) : pick_(pick) {}

    void AddRandomOperation() {
        // Drawn once, outside the loop, so a layer or mask that suits few opcodes is not traded
        // for an easier one. Only the opcode and its operands are drawn again.
        const u8 head = DrawTargetByte(pick_);
        for (;;) {
            DecodedOperation op;
            op.opcode = u8(pick_.Between(0, kOpcodeCount - 1));
            op.targetByte = head;
            // DrawOperands fills the operands from the table first, then Shape narrows them and
            // records the new layer size. A refused operation is dropped without a trace. The loop
            // ends because operations with their own size, such as Checker, fit any layer.
            if (DrawOperands(op, pick_) && Shape(op)) {
                operations_.push_back(op);
                return;
            }
        }
    }

    std::vector<u8> Finish() const {
        std::vector<u8> bytes;
        ScriptError error;
        // A failure here means that Shape let something through that the encoder refuses.
        EXPECT_TRUE(EncodeScript(operations_, bytes, &error)) << error.message;
        return bytes;
    }

private:
    int Area(int layer) const { return w_[layer] * h_[layer]; }
    // Mostly 256 down to 1; now and then 512, which fills a whole store.
    int PickSide(int maxNibble) {
        // The exponent is 9 less the size nibble. maxNibble sets the smallest side: 6 gives 8, 8
        // gives 2 and 9 gives 1.
        return 1 << (9 - (pick_.Chance(8) ? 0 : pick_.Between(1, maxNibble)));
    }
    void PickSize(DecodedOperation& op, int maxAcross = 9, int maxDown = 9) {
        op.width = PickSide(maxAcross);
        op.height = PickSide(maxDown);
    }
    int OtherLayer(int target) {
        // Five choices, with those from the target upward moved on by one: for target 2 they are
        // 0, 1, 3, 4 and 5.
        int s = pick_.Between(0, 4);
        return s >= target ? s + 1 : s;
    }
    static bool HasSize(const DecodedOperation& op) {
        for (const OperandField& field : kOpcodeTable[op.opcode].Operands()) {
            if (field.kind == OperandKind::Size) {
                return true;
            }
        }
        return false;
    }

    // Narrows the drawn operands; false when the operation does not fit the layers.
    bool Shape(DecodedOperation& op) {
        const int target = op.TargetLayer();
        const int tw = w_[target], th = h_[target];
        const int code = op.opcode;
        // Of the opcodes 23 to 31, Copy (24) takes over the source's size and Scatter (29) stamps
        // onto a canvas, so they do not need a source that matches the target.
        const bool perPosition = code >= 23 && code <= 31 && code != 24 && code != 29;
        // Replaces the drawn source, so that it is never the target itself; for opcodes without a
        // source it does not matter.
        op.source = u8(OtherLayer(target));
        if (code >= 6 && code != 24 && code != 29 && Area(target) == 0) {
            // A filter on an empty layer does nothing, and a combiner leaves an empty
            // target empty whatever its source: now and then. Pixelate's block
            // cannot fit an empty layer.
            if (code == 9 || !pick_.Chance(10)) {
                return false;
            }
        } else if (perPosition) {
            // Combiners that read the source at the target's positions: a source of
            // the target's size.
            std::vector<int> same;
            for (int l = 0; l < 6; ++l) {
                if (l != target && w_[l] == tw && h_[l] == th) {
                    same.push_back(l);
                }
            }
            if (same.empty()) {
                // With no second layer of this size the opcode is given up and AddRandomOperation
                // draws another.
                return false;
            }
            op.source = u8(same[std::size_t(pick_.Between(0, int(same.size()) - 1))]);
        }
        int width = tw, height = th; // of the target after the operation
        switch (code) {
        case 0: // Checker: cells in powers of two
            PickSize(op);
            op.countAcross = u8(1 << pick_.Between(0, 4));
            op.countDown = u8(1 << pick_.Between(0, 4));
            break;
        case 1: // Plasma: at least 2 x 2, tiles in powers of two that fit
            PickSize(op, 8, 8);
            op.countAcross = u8(1 << pick_.Between(0, std::min(4, Log2(op.width))));
            op.countDown = u8(1 << pick_.Between(0, std::min(4, Log2(op.height))));
            break;
        case 2: // RadialGradient: a scale of 0 would divide by it
            PickSize(op);
            op.bytes[0] = u8(pick_.Between(1, 255));
            break;
        case 3: // Noise
        case 5: // SinePlasma
            PickSize(op);
            break;
        case 4: // Bitmap: at least 8 across
            PickSize(op, 6, 9);
            break;
        case 9: // Pixelate: a block that fits
            // An empty target was refused above, so both sides are at least 1: 64 x 16 allows
            // exponents 0 to 4, blocks of up to 16 pixels.
            op.bytes[0] = u8(pick_.Between(0, Log2(std::min(tw, th))));
            break;
        case 11: // Rotate90: an odd number of turns swaps the sides
            op.bytes[0] = u8(pick_.Between(0, 7));
            // The tracked sides are swapped for an even operand, 0 included: 256 x 64 becomes 64 x
            // 256 with 0 and stays as it is with 1.
            if (op.bytes[0] % 2 == 0) {
                std::swap(width, height);
            }
            break;
        case 18: // Emboss
        case 21: // Posterize
            op.bytes[0] = u8(pick_.Between(0, 8));
            break;
        case 22: // Sharpen
        case 32: // Blur
            op.bytes[0] = u8(pick_.Between(0, 6));
            break;
        case 24: // Copy takes the source's size
            // The source may be empty, and the target then becomes empty too.
            width = w_[op.source];
            height = h_[op.source];
            break;
        case 25: // FlowBlur
            op.bytes[0] = u8(pick_.Between(1, 12));
            break;
        case 26: // BumpEnvironment wraps by the source's size
            // Only an empty target can get here with an empty source: it skipped the search for a
            // layer of the same size.
            if (Area(op.source) == 0) {
                return false;
            }
            break;
        case 29: // Scatter: stamps no larger than the canvas
            PickSize(op);
            // An empty source passes, as 0 is never larger than the canvas.
            if (w_[op.source] > op.width || h_[op.source] > op.height) {
                return false;
            }
            op.bytes[1] = u8(pick_.Between(0, 12));
            break;
        default:
            break;
        }
        if (HasSize(op)) {
            width = op.width;
            height = op.height;
        }
        // Written only here, after the last return false, so a refused operation leaves the
        // tracked sizes as they were. Later operations are shaped by these numbers, so they have
        // to follow what the engine does to the layer.
        w_[target] = width;
        h_[target] = height;
        return true;
    }

    Picker& pick_;
    std::vector<DecodedOperation> operations_;
    // Zero, like the layers at the start of a run, so the first operations have to be ones that
    // bring a size or accept an empty layer.
    int w_[6] = {}, h_[6] = {};
};

TEST(Reference, RandomScriptsWithChannelMasksGiveThePlainOutputStores) {
    Picker pick(20261222u);
    int operations = 0;
    // One generator runs every script in turn, as a texture that is generated
    // again does: each run must start from cleared stores whatever the last one
    // left behind.
    TextureGenerator engine;
    for (int script = 0; script < 120; ++script) {
        ScriptBuilder builder(pick);
        const int count = pick.Between(1, 8);
        for (int i = 0; i < count; ++i) {
            builder.AddRandomOperation();
        }
        const std::vector<u8> bytes = builder.Finish();

        ASSERT_TRUE(engine.SetScript(bytes.data(), bytes.size()));
        engine.Run();
        // The plain side is built anew for each script, so it cannot carry anything over from the
        // last one.
        texref::Generator plain(bytes.data());
        plain.Run();

        SCOPED_TRACE("script " + std::to_string(script));
        ASSERT_FALSE(engine.error.failed) << engine.error.message;
        operations += count;
        for (int i = 0; i < TextureGenerator::kLayerCount; ++i) {
            SCOPED_TRACE("output " + std::to_string(i));
            EXPECT_EQ(engine.layers[i].width, plain.layers[i].w);
            EXPECT_EQ(engine.layers[i].height, plain.layers[i].h);
            const Difference d = Compare(engine.output[i], plain.output[i].data(),
                                         texref::kStorePixels, 0xFFFFFFFFu);
            EXPECT_LT(d.first, 0) << Describe(d, plain.layers[i].w);
        }
    }
    // With 1 to 8 operations in each of 120 scripts the expected sum is about 540; the fixed seed
    // keeps it the same from run to run.
    EXPECT_GT(operations, 400);
}

} // namespace
