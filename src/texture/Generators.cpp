/*
 * Fills a layer with a new picture and takes nothing from what it held before. Each generator
 * stores the new sides in the layer and then writes into memory that the layer must already own.
 * Checker and Bitmap choose between two given colours; the others work out a row of floats and let
 * a PreparedGradient turn it into colours. Plasma and Noise reseed the shared random generator
 * first, so the order of their draws is part of the picture.
 */
#include "texture/Generators.h"

#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "texture/PixelMath.h"
#include "texture/Random.h"
#include "texture/RowTrig.h"
#include "texture/SineField.h"

namespace texop {
namespace {

// Sets the sides only and allocates nothing, so target.pixels must already have room for width *
// height pixels.
void SizeLayer(TextureLayer& target, int width, int height) {
    target.width = width;
    target.height = height;
}

// The midpoint displacement of one grid point: the average of its known
// neighbours moved by a random amount that shrinks with the spacing.
float Displace(float average, float roughnessQuarter, float scale) {
    const int draw = rng::rand();
    // A draw of 16383 keeps the average, smaller draws raise it and larger ones lower it. With
    // average 0.5, roughnessQuarter 0.25 and scale 1, a draw of 0 gives 0.75.
    const double moved = average + double(16383 - draw) * roughnessQuarter * scale / 16383.0;
    float value = float(moved);
    // The value stays below 1 because the gradient keeps only the fraction: 1.0 would turn into 0
    // and jump from the last colour to the first.
    if (value >= 1.0f) {
        value = 0.99999f;
    } else if (value < 0.0f) {
        value = 0.0f;
    }
    return value;
}

} // namespace

// Converts the keys once, so that lookups need no further conversion from bytes. Keys beyond
// kMaxKeys are ignored.
PreparedGradient::PreparedGradient(const ColorGradient& gradient) {
    count =
        gradient.keyCount > ColorGradient::kMaxKeys ? ColorGradient::kMaxKeys : gradient.keyCount;
    for (int k = 0; k < count; ++k) {
        const GradientKey& key = gradient.keys[k];
        position[k] = float(key.position) / 255.0f;
        colour[k][0] = float(key.red);
        colour[k][1] = float(key.green);
        colour[k][2] = float(key.blue);
        packed[k] = Pack(key.red, key.green, key.blue);
    }
    // Bytes 0 and 255 become exactly 0.0 and 1.0, so comparing floats for equality is reliable
    // here.
    wholeRange = count == 2 && position[0] == 0.0f && position[1] == 1.0f;
}

void PreparedGradient::Row(const float* values, u32* out, int n) const {
    int i = 0;
#if defined(__SSE2__)
    // The two-key ramp over the whole range, four values at a time: the same
    // steps as At, where every t in (0, 1) falls between the two keys and the
    // division by the span of exactly 1 drops out.
    if (wholeRange) {
        // Clearing the sign bit gives the absolute value, as fabs does in At.
        const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        const __m128 limit = _mm_set1_ps(8388608.0f);
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 lowR = _mm_set1_ps(colour[0][0]), highR = _mm_set1_ps(colour[1][0]);
        const __m128 lowG = _mm_set1_ps(colour[0][1]), highG = _mm_set1_ps(colour[1][1]);
        const __m128 lowB = _mm_set1_ps(colour[0][2]), highB = _mm_set1_ps(colour[1][2]);
        const __m128i first = _mm_set1_epi32(int(packed[0]));
        const __m128i byteMask = _mm_set1_epi32(0xFF);
        for (; i + 4 <= n; i += 4) {
            __m128 t = _mm_and_ps(_mm_loadu_ps(values + i), absMask);
            // Large values, infinities and NaN take the general path.
            if (_mm_movemask_ps(_mm_cmplt_ps(t, limit)) != 0xF) {
                break;
            }
            t = _mm_sub_ps(t, _mm_cvtepi32_ps(_mm_cvttps_epi32(t)));
            const __m128 g = _mm_sub_ps(one, t);
            // The products are added in the same form as in At, so that both paths round alike.
            auto channel = [&](__m128 low, __m128 high) {
                return _mm_and_si128(
                    _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(high, t), _mm_mul_ps(low, g))),
                    byteMask);
            };
            const __m128i r = channel(lowR, highR);
            const __m128i gr = channel(lowG, highG);
            const __m128i b = channel(lowB, highB);
            const __m128i mixed =
                _mm_or_si128(_mm_or_si128(_mm_slli_epi32(r, 16), _mm_slli_epi32(gr, 8)), b);
            // t = 0 finds the first key itself.
            const __m128i atFirst = _mm_castps_si128(_mm_cmple_ps(t, _mm_setzero_ps()));
            // Picks a colour per lane without branching: the first key where t is 0, the mixed
            // colour elsewhere.
            const __m128i result =
                _mm_or_si128(_mm_and_si128(atFirst, first), _mm_andnot_si128(atFirst, mixed));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), result);
        }
    }
#endif
    // Handles the last one to three values, everything from a group that broke off above, and
    // gradients that do not span the whole range with two keys.
    for (; i < n; ++i) {
        out[i] = At(values[i]);
    }
}

// Only the fraction of the absolute value counts, so the ramp repeats at every whole number and is
// mirrored around 0. With black at 0 and white at 255, both 1.25 and -1.25 give t = 0.25 and a
// grey of 63, cut down from 63.75. A gradient without keys gives 0.
u32 PreparedGradient::At(float value) const {
    if (count == 0) {
        return 0;
    }
    // t - trunc(t): below 2^23 the integer part fits an int exactly; larger floats
    // are whole numbers, and infinity and NaN give NaN, which finds no key.
    float t = std::fabs(value);
    if (t < 8388608.0f) {
        t = t - float(int(t));
    } else if (t != std::numeric_limits<float>::infinity()) {
        t = 0.0f;
    } else {
        t = std::numeric_limits<float>::quiet_NaN();
    }
    int k = 0;
    // The condition is negated on purpose: comparisons with NaN are false, so NaN runs past all
    // keys and gets the last colour. Written as position < t it would stop at the first key.
    while (k < count && !(position[k] >= t)) {
        ++k;
    }
    // Beyond the last key (a ramp that stops short of 255) the ramp holds its end.
    if (k == count) {
        return packed[count - 1];
    }
    if (k == 0) {
        return packed[0];
    }
    // Here position[k - 1] < t <= position[k], so f is finite and the channels
    // are bounded even for keys out of order.
    const float span = position[k] - position[k - 1];
    const float offset = t - position[k - 1];
    // A ramp over the whole range (keys at 0 and 255) divides by exactly 1.
    const float f = span == 1.0f ? offset : offset / span;
    const float g = 1.0f - f;
    const int r = int(colour[k][0] * f + colour[k - 1][0] * g);
    const int gr = int(colour[k][1] * f + colour[k - 1][1] * g);
    const int b = int(colour[k][2] * f + colour[k - 1][2] * g);
    return Pack(u32(r) & 0xFF, u32(gr) & 0xFF, u32(b) & 0xFF);
}

// Prepares the whole gradient for one lookup; for many values it is cheaper to keep a
// PreparedGradient.
u32 GradientColor(const ColorGradient& gradient, float value) {
    return PreparedGradient(gradient).At(value);
}

// Fills a grid of W by H from its point g[0], which must be set beforehand. Midpoints are averaged
// from points already known, and neighbours wrap, so the tile joins up with itself. The masks need
// W and H to be powers of two. In a row of 8, column 4 comes first, then 2 and 6, then the odd
// ones.
void PlasmaSubdivide(float* g, int W, int H, int sx, int sy, u8 roughness) {
    // Each level halves the spacing; the depth is bounded by log2 of the tile.
    for (;;) {
        const int hx = sx / 2;
        const int hy = sy / 2;
        const float R = float(roughness) / 4.0f;
        auto at = [&](int y, int x) -> float& { return g[y * W + x]; };

        if (sx > 1) {
            // The scale is 1 on the first level and halves with the spacing, so finer detail moves
            // less.
            const float s = float(sx) / float(W);
            for (int y = 0; y < H; y += sy) {
                for (int x = hx; x < W; x += sx) {
                    const float avg = (at(y, x - hx) + at(y, (x + hx) & (W - 1))) / 2.0f;
                    at(y, x) = Displace(avg, R, s);
                }
            }
        }
        // Runs after the horizontal step, because the points in the middle of each cell need
        // nothing but corners while the rows they lie between must already be filled at this
        // spacing.
        if (sy > 1) {
            const float sv = float(sy) / float(H);
            const float sc = float(sx + sy) / float(W + H);
            for (int y = hy; y < H; y += sy) {
                const int up = y - hy;
                const int down = (y + hy) & (H - 1);
                for (int x = 0; x < W; x += sx) {
                    const float avg = (at(up, x) + at(down, x)) / 2.0f;
                    at(y, x) = Displace(avg, R, sv);
                }
                // The centre of each cell, averaged from its four corners.
                for (int x = hx; x < W; x += sx) {
                    const int left = x - hx;
                    const int right = (x + hx) & (W - 1);
                    const float avg =
                        (at(up, left) + at(up, right) + at(down, left) + at(down, right)) / 4.0f;
                    at(y, x) = Displace(avg, R, sc);
                }
            }
        }

        if (sx == 2 && sy == 2) {
            return;
        }
        // On tiles that are not square one axis reaches 2 first and stays there while the other
        // goes on halving: 8 by 2 runs through 8, 4 and 2 across. The midpoints of the waiting
        // axis are drawn again on each of those levels.
        if (sx > 2 && sy > 2) {
            sx = hx;
            sy = hy;
        } else if (sx > 2) {
            sx = hx;
            sy = 2;
        } else if (sy > 2) {
            sx = 2;
            sy = hy;
        } else {
            return;
        }
    }
}

// A cell is a full period of two colours, not one square: 256 pixels with 4 cells across give cw =
// 64 and a change every 32 pixels. A count of 0 makes the period infinite, so the colour does not
// change along that axis.
void Checker(TextureLayer& target, int width, int height, u8 cellsAcross, u8 cellsDown, u32 colourA,
             u32 colourB) {
    SizeLayer(target, width, height);
    const float cw = float(width) / float(cellsAcross);
    const float ch = float(height) / float(cellsDown);
    for (int y = 0; y < height; ++y) {
        const float qy = float(y) / ch;
        const bool lowerY = qy - std::trunc(qy) < 0.5f;
        u32* row = target.pixels + std::ptrdiff_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const float qx = float(x) / cw;
            const bool lowerX = qx - std::trunc(qx) < 0.5f;
            // Equal halves give colourA, so the top left corner has that colour.
            row[x] = lowerX == lowerY ? colourA : colourB;
        }
    }
}

void Plasma(TextureLayer& target, const ColorGradient& gradient, int width, int height,
            u8 tilesAcross, u8 tilesDown, u8 roughness, u8 seed) {
    const PreparedGradient ramp(gradient);
    // Both tile counts must be at least 1 and no larger than the side they divide, or there is no
    // grid to fill.
    const int tw = width / tilesAcross;
    const int th = height / tilesDown;
    // Cleared although, with tiles of a power of two, every point is written before
    // it is read: other tile sizes read points that no step has written.
    std::vector<float> grid(std::size_t(tw) * std::size_t(th), 0.0f);
    rng::srand(seed);
    // The first draw after seeding sets the one point from which all others are derived.
    grid[0] = float(rng::rand()) / 32767.0f;
    PlasmaSubdivide(grid.data(), tw, th, tw, th, roughness);
    SizeLayer(target, width, height);
    std::vector<float> values(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        // Rows repeat through the mask, as columns do below: with tw = 128, column 130 reads
        // column 2.
        const float* gridRow = grid.data() + std::ptrdiff_t(y & (th - 1)) * tw;
        // A tile as wide as the picture goes to the ramp directly, without a copy.
        if (tw != width) {
            for (int x = 0; x < width; ++x) {
                values[x] = gridRow[x & (tw - 1)];
            }
            gridRow = values.data();
        }
        ramp.Row(gridRow, target.pixels + std::ptrdiff_t(y) * width, width);
    }
}

void RadialGradient(TextureLayer& target, const ColorGradient& gradient, int width, int height,
                    u8 scale) {
    const PreparedGradient ramp(gradient);
    SizeLayer(target, width, height);
    const float cx = float(width) / 2.0f;
    const float cy = float(height) / 2.0f;
    const float norm = cx * cy;
    std::vector<float> values(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        const float dy = float(y) - cy;
        for (int x = 0; x < width; ++x) {
            const float dx = float(x) - cx;
            // This is the squared distance, with no root taken, so the colours change slowly at
            // the centre and faster outwards. In a square picture it reaches 1 at the middle of
            // each side.
            const float d = (dx * dx + dy * dy) / norm;
            float t;
            if (scale == 0) {
                // A disc of radius 0: only the centre point lies inside it.
                t = d > 0.0f ? 0.99999f : 0.0f;
            } else {
                // A larger scale widens the disc: 128 ends the ramp at d = 1, and 64 already at d
                // = 0.5.
                t = (128.0f / float(scale)) * d;
            }
            // Outside the disc the ramp holds its end; without this limit it would start again and
            // draw rings.
            if (t >= 0.99999f) {
                t = 0.99999f;
            }
            values[x] = t;
        }
        ramp.Row(values.data(), target.pixels + std::ptrdiff_t(y) * width, width);
    }
}

void Noise(TextureLayer& target, const ColorGradient& gradient, int width, int height, u8 seed) {
    const PreparedGradient ramp(gradient);
    rng::srand(seed);
    SizeLayer(target, width, height);
    std::vector<float> values(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // One draw per pixel, row by row, so another width gives another picture for the same
            // seed. A draw of 32767 makes 1.0, which the ramp treats as 0.
            values[x] = float(rng::rand()) / 32767.0f;
        }
        ramp.Row(values.data(), target.pixels + std::ptrdiff_t(y) * width, width);
    }
}

void Bitmap(TextureLayer& target, u32 colourSet, u32 colourClear, int width, int height,
            const u8* bits) {
    SizeLayer(target, width, height);
    // Only whole bytes are used, so a width that is not a multiple of 8 leaves the last width % 8
    // pixels of each row unwritten.
    const int rowBytes = width / 8;
    for (int y = 0; y < height; ++y) {
        const u8* rowBits = bits + std::ptrdiff_t(y) * width / 8;
        u32* row = target.pixels + std::ptrdiff_t(y) * width;
        for (int i = 0; i < rowBytes; ++i) {
            const u8 byte = rowBits[i];
            for (int j = 0; j < 8; ++j) {
                // The highest bit is the leftmost pixel: 0x80 sets only the first of the eight.
                row[8 * i + j] = (byte >> (7 - j) & 1) != 0 ? colourSet : colourClear;
            }
        }
    }
}

void SinePlasma(TextureLayer& target, const ColorGradient& gradient, int width, int height,
                u8 freqAcross, u8 freqDown, u8 p1, u8 p2, u8 p3, u8 p4, u8 p5, u8 p6) {
    const PreparedGradient ramp(gradient);
    SizeLayer(target, width, height);
    SineField field(width, height, freqAcross, freqDown, p1, p2, p3, p4, p5, p6);
    std::vector<float> values(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        field.Row(y, values.data());
        // The field's values need not lie in 0..1, because the ramp uses only their fraction.
        ramp.Row(values.data(), target.pixels + std::ptrdiff_t(y) * width, width);
    }
}

} // namespace texop
