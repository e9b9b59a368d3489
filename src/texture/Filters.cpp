/*
 * Rewrites the pixels of one layer in place. Operators that look at a single pixel at a time
 * change it directly; those that move pixels or read neighbours build a second picture from the
 * untouched input and copy it back, because writing in place would feed changed pixels into later
 * results. Neighbours beyond an edge come from the opposite side, mostly by masking with the size
 * minus one, so width and height must be powers of two there. Jitter also reseeds the shared
 * random generator, and Blur chooses between two implementations by picture size.
 */
#include "texture/Filters.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "texture/BlurPlanes.h"
#include "texture/PixelMath.h"
#include "texture/Random.h"
#include "texture/RowTrig.h"
#include "texture/SineField.h"

namespace texop {
namespace {

bool Empty(const TextureLayer& layer) {
    return layer.width <= 0 || layer.height <= 0;
}

// Each side is widened before the multiplication, so the product is formed in size_t. A negative
// side would become a huge count, which is why callers test Empty first.
std::size_t PixelCount(const TextureLayer& layer) {
    return std::size_t(layer.width) * std::size_t(layer.height);
}

// Reads pixel (x, y) with both coordinates wrapped into the picture.
struct Wrapped {
    const u32* pixels;
    int w;
    int h;
    // The AND stands in for a modulo and works for negative coordinates too: with w = 8, x = -1
    // reads column 7 and x = 9 reads column 1. This holds only when w and h are powers of two.
    u32 operator()(int x, int y) const {
        return pixels[std::ptrdiff_t(y & (h - 1)) * w + (x & (w - 1))];
    }
};

// The length comes from the scratch picture and not from the layer's sides, so Rotate90 can call
// this while the layer still carries its old width and height.
void CopyBack(TextureLayer& target, const Scratch<u32>& result) {
    std::memcpy(target.pixels, result.data(), result.size() * sizeof(u32));
}

// The conversion to int comes before the subtraction; in u32 a smaller value minus a larger one
// would wrap to a huge number.
int AbsDiff(u32 a, u32 b) {
    return std::abs(int(a) - int(b));
}

// The edge strength of one channel at (x, y): vertical plus horizontal difference.
template <typename Channel> int EdgeSum(const Wrapped& at, int x, int y, Channel channel) {
    return AbsDiff(channel(at(x, y - 1)), channel(at(x, y + 1))) +
           AbsDiff(channel(at(x - 1, y)), channel(at(x + 1, y)));
}

} // namespace

// Bit 0x10 mirrors left to right and bit 0x01 top to bottom. The first step is copied back before
// the second starts, since the second reads the layer again; with both bits set the picture ends
// up turned by 180 degrees.
void Flip(TextureLayer& target, u8 flags) {
    if (Empty(target)) {
        return;
    }
    const int w = target.width;
    const int h = target.height;
    Scratch<u32> result(PixelCount(target));
    if (flags & 0x10) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                result[std::size_t(y) * w + x] = target.pixels[std::size_t(y) * w + (w - 1 - x)];
            }
        }
        CopyBack(target, result);
    }
    if (flags & 0x01) {
        for (int y = 0; y < h; ++y) {
            std::memcpy(&result[std::size_t(y) * w], target.pixels + std::size_t(h - 1 - y) * w,
                        std::size_t(w) * sizeof(u32));
        }
        CopyBack(target, result);
    }
}

// Each pixel is fetched from a point p7 pixels away, in a direction given by the sine field: a
// field value of 0.25 is a quarter turn, so the sample lies p7 rows further down. Even with p7 = 0
// the picture softens a little, because SampleBox averages a 2 x 2 box.
void SineDistort(TextureLayer& target, u8 p1, u8 p2, u8 p3, u8 p4, u8 p5, u8 p6, u8 p7) {
    if (Empty(target)) {
        return;
    }
    const int w = target.width;
    const int h = target.height;
    const double twoPi = 2.0 * double(kPi);
    const std::size_t columns = std::size_t(w);
    // The two ones fill the places where SinePlasma passes its frequencies across and down.
    SineField field(w, h, 1, 1, p1, p2, p3, p4, p5, p6);
    std::vector<float> t(columns);
    std::vector<double> angle(columns), sine(columns), cosine(columns);
    Scratch<u32> result(PixelCount(target));
    for (int y = 0; y < h; ++y) {
        field.Row(y, t.data());
        for (int x = 0; x < w; ++x) {
            // The angles of a whole row are collected first so that SinCosRow can work out all
            // sines and cosines in one call.
            angle[x] = twoPi * double(t[x]);
        }
        SinCosRow(angle.data(), sine.data(), cosine.data(), w);
        for (int x = 0; x < w; ++x) {
            const float sx = float(x) + float(cosine[x] * p7);
            const float sy = float(y) + float(sine[x] * p7);
            result[std::size_t(y) * w + x] = SampleBox(target.pixels, sx, sy, w, h);
        }
    }
    CopyBack(target, result);
}

// The top two bits of the code choose the direction and the low 14 bits the distance. For example
// 0x4003 is direction 1 with n = 3: each pixel is read from three rows above, so the picture moves
// down by three rows and the bottom rows reappear at the top.
void Shift(TextureLayer& target, u16 code) {
    if (Empty(target)) {
        return;
    }
    const int w = target.width;
    const int h = target.height;
    const int n = code & 0x3FFF;
    const int direction = code >> 14;
    const Wrapped at{target.pixels, w, h};
    Scratch<u32> result(PixelCount(target));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            u32 p = 0;
            switch (direction) {
            case 0:
                p = at(x, y + n);
                break;
            case 1:
                p = at(x, y - n);
                break;
            case 2:
                p = at(x + n, y);
                break;
            default:
                p = at(x - n, y);
                break;
            }
            result[std::size_t(y) * w + x] = p;
        }
    }
    CopyBack(target, result);
}

// Every pixel takes the colour found at the centre of its block of 2^exponent pixels. With
// exponent 3, column 13 belongs to the block starting at 8 and reads column 8 + 4 = 12. Exponent 0
// makes blocks of one pixel and changes nothing.
void Pixelate(TextureLayer& target, u8 exponent) {
    // Blocks larger than the picture would take their centre from outside it.
    if (Empty(target) || exponent > 15 || (1 << exponent) > target.width ||
        (1 << exponent) > target.height) {
        return;
    }
    const int w = target.width;
    const int h = target.height;
    // Clears the low exponent bits to find the start of the block; only the low 16 bits of a
    // coordinate survive.
    const int mask = ~((1 << exponent) - 1) & 0xFFFF;
    const int centre = exponent > 0 ? 1 << (exponent - 1) : 0;
    Scratch<u32> result(PixelCount(target));
    for (int y = 0; y < h; ++y) {
        const int sy = (y & mask) + centre;
        for (int x = 0; x < w; ++x) {
            const int sx = (x & mask) + centre;
            result[std::size_t(y) * w + x] = target.pixels[std::size_t(sy) * w + sx];
        }
    }
    CopyBack(target, result);
}

void Jitter(TextureLayer& target, u8 seed, u8 distance) {
    if (Empty(target)) {
        return;
    }
    const int w = target.width;
    const int h = target.height;
    const Wrapped at{target.pixels, w, h};
    Scratch<u32> result(PixelCount(target));
    // Seeding here makes the offsets depend on the seed alone and not on what was drawn before. It
    // also resets the state that other users of rng share.
    rng::srand(seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A draw of 16383 means no offset, smaller draws go right or down, larger ones left or
            // up. With distance 10 a draw of 0 gives 10 and a draw of 32767 gives -10. Each pixel
            // takes two draws, dx before dy, and swapping them would change the picture for a
            // given seed.
            const int dx = (distance * (16383 - rng::rand())) / 16383;
            const int dy = (distance * (16383 - rng::rand())) / 16383;
            result[std::size_t(y) * w + x] = at(x + dx, y + dy);
        }
    }
    CopyBack(target, result);
}

// The argument is one less than the number of quarter turns: 0 makes one turn and 3 makes four,
// which is none. Each turn is counter-clockwise, as the right column of the old picture becomes
// the top row of the new one.
void Rotate90(TextureLayer& target, u8 turnsMinusOne) {
    if (Empty(target)) {
        return;
    }
    int w = target.width;
    int h = target.height;
    Scratch<u32> result(PixelCount(target));
    // Four turns bring the picture back, so only the remainder is carried out.
    const int turns = (turnsMinusOne + 1) % 4;
    for (int turn = 0; turn < turns; ++turn) {
        // The rotated picture is h wide and w high.
        for (int yr = 0; yr < w; ++yr) {
            for (int xr = 0; xr < h; ++xr) {
                result[std::size_t(yr) * h + xr] =
                    target.pixels[std::size_t(xr) * w + (w - 1 - yr)];
            }
        }
        // The next turn reads from the layer again, so this turn's result has to be there first.
        // The pixel count stays the same, so one scratch picture serves all turns.
        CopyBack(target, result);
        const int t = w;
        w = h;
        h = t;
    }
    // The sides are stored once all turns are done; after an odd number of turns a picture that is
    // not square has changed its shape.
    target.width = w;
    target.height = h;
}

// Turns the inside of a circle around the centre, by an angle that varies with the distance from
// it. A strength of 128 gives angle 0, and values on either side of it turn in opposite
// directions.
void Twirl(TextureLayer& target, u16 strength) {
    if (Empty(target)) {
        return;
    }
    const int w = target.width;
    const int h = target.height;
    const int cx = w >> 1;
    const int cy = h >> 1;
    Scratch<u32> result(PixelCount(target));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int dx = x - cx;
            const int dy = y - cy;
            const float r = std::sqrt(float(dx * dx + dy * dy));
            const std::size_t i = std::size_t(y) * w + x;
            // The circle must fit both half sides, so the shorter side limits it. Pixels on or
            // outside it are copied exactly, without the box average that the inside goes through.
            if (r >= float(cx) || r >= float(cy)) {
                result[i] = target.pixels[i];
                continue;
            }
            // The turn is strongest at the centre and fades to nothing at radius 128, whatever the
            // picture size; beyond that radius its sign changes. With strength 256 and r = 64 the
            // angle is 0.5 * 128 / 6.283185, about 10.2 radians.
            const float a = ((128.0f - r) / 128.0f) * float(int(strength) - 128) / 6.283185f;
            const double c = std::cos(double(a));
            const double s = std::sin(double(a));
            // The offset from the centre is rotated by the angle and the centre added back, which
            // gives the place to read from.
            const float sx = float(c * dx + s * dy + cx);
            const float sy = float(c * dy - s * dx + cy);
            result[i] = SampleBox(target.pixels, sx, sy, w, h);
        }
    }
    CopyBack(target, result);
}

// Level 128 leaves the colours alone, 0 subtracts 128 and 255 adds 127. The sum is made in int so
// that it can leave the byte range before ClampByte brings it back.
void Brightness(TextureLayer& target, u8 level) {
    const std::size_t count = Empty(target) ? 0 : PixelCount(target);
    const int delta = int(level) - 128;
    for (std::size_t i = 0; i < count; ++i) {
        const u32 p = target.pixels[i];
        target.pixels[i] = Pack(ClampByte(int(Red(p)) + delta), ClampByte(int(Green(p)) + delta),
                                ClampByte(int(Blue(p)) + delta));
    }
}

// Darkens pixels near edges in two phases: all shades are measured on the untouched picture, and
// only then are the colours scaled. Doing both in one loop would measure edges against neighbours
// already darkened.
void EdgeShade(TextureLayer& target) {
    if (Empty(target)) {
        return;
    }
    const int w = target.width;
    const int h = target.height;
    const Wrapped at{target.pixels, w, h};
    std::vector<u8> shade(PixelCount(target));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Half of an edge sum is at most 255, so the value stays in 0..255 and the mean of the
            // three channels fits a byte.
            const int eR = 255 - (EdgeSum(at, x, y, Red) >> 1);
            const int eG = 255 - (EdgeSum(at, x, y, Green) >> 1);
            const int eB = 255 - (EdgeSum(at, x, y, Blue) >> 1);
            shade[std::size_t(y) * w + x] = u8((eR + eG + eB) / 3);
        }
    }
    for (std::size_t i = 0; i < shade.size(); ++i) {
        const u32 p = target.pixels[i];
        const u32 k = shade[i];
        // The shift divides by 256 while the shade reaches only 255, so flat areas lose a little
        // too: a channel of 255 becomes 65025 >> 8 = 254.
        target.pixels[i] = Pack((k * Red(p)) >> 8, (k * Green(p)) >> 8, (k * Blue(p)) >> 8);
    }
}

// Works in the same two phases as EdgeShade, but with four times the edge weight and a gain above
// 1 for flat areas.
void EdgeShadeStrong(TextureLayer& target) {
    if (Empty(target)) {
        return;
    }
    const int w = target.width;
    const int h = target.height;
    const Wrapped at{target.pixels, w, h};
    std::vector<u8> shade(PixelCount(target));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Twice an edge sum can reach 1020, so this goes down to -765. A mean of -10 is stored
            // as 246, which makes very strong edges bright again instead of black.
            const int eR = 255 - EdgeSum(at, x, y, Red) * 2;
            const int eG = 255 - EdgeSum(at, x, y, Green) * 2;
            const int eB = 255 - EdgeSum(at, x, y, Blue) * 2;
            // A negative mean wraps to 256 + k: only the low byte is kept.
            shade[std::size_t(y) * w + x] = u8(((eR + eG + eB) / 3) & 0xFF);
        }
    }
    // Dividing by 192 makes a shade of 192 neutral. A shade of 255 turns 100 into 25500 / 192 =
    // 132, and 255 would become 338, hence the limit.
    auto scale = [](u32 k, u32 v) { return std::min<u32>(255, (k * v) / 192); };
    for (std::size_t i = 0; i < shade.size(); ++i) {
        const u32 p = target.pixels[i];
        const u32 k = shade[i];
        target.pixels[i] = Pack(scale(k, Red(p)), scale(k, Green(p)), scale(k, Blue(p)));
    }
}

void Contrast(TextureLayer& target, u8 level) {
    const std::size_t count = Empty(target) ? 0 : PixelCount(target);
    float factor;
    // Both branches meet at factor 1 for level 128. Level 255 gives 382 / 128, close to 3, and
    // level 0 gives 128 / 384, a third. The divisor below lies in 128..384, so it cannot be zero.
    if (level > 128) {
        factor = float(2 * int(level) - 128) / 128.0f;
    } else {
        factor = 128.0f / float(2 * (128 - int(level)) + 128);
    }
    // Distances from 128 are scaled, so middle grey stays where it is whatever the level.
    auto stretch = [factor](u32 v) {
        return ClampByte(TruncToInt(float(int(v) - 128) * factor) + 128);
    };
    for (std::size_t i = 0; i < count; ++i) {
        const u32 p = target.pixels[i];
        target.pixels[i] = Pack(stretch(Red(p)), stretch(Green(p)), stretch(Blue(p)));
    }
}

// Each channel is measured by itself, so an edge present only in red shows up as red. Flat areas
// turn black.
void EdgeDetect(TextureLayer& target) {
    if (Empty(target)) {
        return;
    }
    const int w = target.width;
    const int h = target.height;
    const Wrapped at{target.pixels, w, h};
    Scratch<u32> result(PixelCount(target));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            result[std::size_t(y) * w + x] =
                Pack(EdgeSum(at, x, y, Red) >> 1, EdgeSum(at, x, y, Green) >> 1,
                     EdgeSum(at, x, y, Blue) >> 1);
        }
    }
    CopyBack(target, result);
}

// Subtracts three pixels on one side of the current one from three on the opposite side and
// centres the difference on 128, so flat areas become middle grey.
void Emboss(TextureLayer& target, u8 direction) {
    if (Empty(target)) {
        return;
    }
    struct Offsets {
        int dx, dy, sx, sy;
    };
    // The pair dx, dy points to the side that counts positive; sx, sy is the step to that side's
    // two companions. Entry 1 therefore takes the row below at columns -1, 0 and 1 minus the row
    // above at the same columns.
    static constexpr Offsets kDirections[8] = {
        {1, 1, 1, 0},  {0, 1, 1, 0},  {-1, 1, 1, 0}, {1, 0, 0, 1},
        {-1, 0, 0, 1}, {1, -1, 1, 0}, {0, -1, 1, 0}, {-1, -1, 1, 0},
    };
    // An unknown direction makes all six reads hit the same pixel; they cancel out and the whole
    // picture becomes 128 grey.
    const Offsets o = direction < 8 ? kDirections[direction] : Offsets{0, 0, 0, 0};
    const int w = target.width;
    const int h = target.height;
    const Wrapped at{target.pixels, w, h};
    Scratch<u32> result(PixelCount(target));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto P = [&](int u, int v) { return at(x + u, y + v); };
            // The letters come in pairs: a, c and e lie on the positive side, b, d and f opposite
            // them. On diagonals the companions can lie two columns away.
            const u32 a = P(o.dx, o.dy), b = P(-o.dx, -o.dy);
            const u32 c = P(o.dx + o.sx, o.dy + o.sy), d = P(-o.dx + o.sx, -o.dy + o.sy);
            const u32 e = P(o.dx - o.sx, o.dy - o.sy), f = P(-o.dx - o.sx, -o.dy - o.sy);
            auto relief = [&](u32 (*channel)(u32)) {
                // Three differences of up to 255 each put the sum in -637..893, hence the clamp.
                return ClampByte(128 + int(channel(a)) - int(channel(b)) + int(channel(c)) -
                                 int(channel(d)) + int(channel(e)) - int(channel(f)));
            };
            result[std::size_t(y) * w + x] = Pack(relief(Red), relief(Green), relief(Blue));
        }
    }
    CopyBack(target, result);
}

void Greyscale(TextureLayer& target) {
    const std::size_t count = Empty(target) ? 0 : PixelCount(target);
    for (std::size_t i = 0; i < count; ++i) {
        const u32 p = target.pixels[i];
        // A plain mean that gives the three channels equal weight and rounds down.
        const u32 g = (Red(p) + Green(p) + Blue(p)) / 3;
        target.pixels[i] = Pack(g, g, g);
    }
}

void Invert(TextureLayer& target) {
    const std::size_t count = Empty(target) ? 0 : PixelCount(target);
    for (std::size_t i = 0; i < count; ++i) {
        // Flips the whole word, alpha byte included, which for a colour byte v is 255 - v.
        target.pixels[i] = ~target.pixels[i];
    }
}

void Posterize(TextureLayer& target, u8 bits) {
    if (bits > 8) {
        return;
    }
    const std::size_t count = Empty(target) ? 0 : PixelCount(target);
    // The argument counts the low bits removed, not those kept: 3 gives 248 and leaves 32 levels
    // per channel. With 8 the mask is 0 and all colours turn black; more than 8 was turned away
    // above, as 256 minus the shifted value would wrap.
    const u32 m = 256u - (1u << bits);
    const u32 mask = Pack(m, m, m);
    for (std::size_t i = 0; i < count; ++i) {
        target.pixels[i] &= mask;
    }
}

namespace {

// Twice the centre minus a quarter of each neighbour, so a flat 100 stays 200 - 4 * 25 = 100. Each
// neighbour is shifted before the subtraction and loses its own remainder: four neighbours of 3
// take away 0, not 3. The vector path shifts in the same order and must keep doing so to match.
u32 SharpenPixel(u32 c, u32 u, u32 d, u32 l, u32 r) {
    auto sharp = [&](u32 (*channel)(u32)) {
        return ClampByte(2 * int(channel(c)) - int(channel(u) >> 2) - int(channel(l) >> 2) -
                         int(channel(r) >> 2) - int(channel(d) >> 2));
    };
    return Pack(sharp(Red), sharp(Green), sharp(Blue));
}

void SharpenRow(const u32* up, const u32* row, const u32* down, u32* dst, int w) {
    // With one column the general code would read row[w - 2], before the row starts, so the pixel
    // serves as its own left and right neighbour.
    if (w == 1) {
        dst[0] = SharpenPixel(row[0], up[0], down[0], row[0], row[0]);
        return;
    }
    dst[0] = SharpenPixel(row[0], up[0], down[0], row[w - 1], row[1]);
    int x = 1;
#if defined(__SSE2__)
    // Channels in signed 16-bit lanes; packing back to bytes saturates to 0..255,
    // which is the clamp. Alpha is computed too and masked off.
    const __m128i zero = _mm_setzero_si128();
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
    // The bytes are widened before the shift, since otherwise bits of one channel would slide into
    // the next.
    auto quarter = [&](__m128i p, bool high) {
        return _mm_srli_epi16(high ? _mm_unpackhi_epi8(p, zero) : _mm_unpacklo_epi8(p, zero), 2);
    };
    // The load of the right neighbours reaches row[x + 4], so the loop has to stop while that
    // index is still at most w - 1.
    for (; x + 4 <= w - 1; x += 4) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(down + x));
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x - 1));
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 1));
        __m128i halves[2];
        for (int half = 0; half < 2; ++half) {
            const bool high = half == 1;
            const __m128i centre = high ? _mm_unpackhi_epi8(c, zero) : _mm_unpacklo_epi8(c, zero);
            // The lanes stay between -252 and 510, well inside signed 16 bits.
            __m128i v = _mm_add_epi16(centre, centre);
            v = _mm_sub_epi16(v, quarter(u, high));
            v = _mm_sub_epi16(v, quarter(l, high));
            v = _mm_sub_epi16(v, quarter(r, high));
            v = _mm_sub_epi16(v, quarter(d, high));
            halves[half] = v;
        }
        const __m128i result = _mm_and_si128(_mm_packus_epi16(halves[0], halves[1]), colours);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), result);
    }
#endif
    // Finishes the columns that did not fill a group of four, or the whole interior where SSE2 is
    // absent.
    for (; x < w - 1; ++x) {
        dst[x] = SharpenPixel(row[x], up[x], down[x], row[x - 1], row[x + 1]);
    }
    dst[w - 1] = SharpenPixel(row[w - 1], up[w - 1], down[w - 1], row[w - 2], row[0]);
}

} // namespace

void Sharpen(TextureLayer& target, u8 passes) {
    if (Empty(target) || passes == 0) {
        return;
    }
    const int w = target.width;
    const int h = target.height;
    Scratch<u32> result(PixelCount(target));
    // The pointer stays valid across passes because CopyBack refills the same memory, so each pass
    // sharpens the result of the one before.
    const u32* in = target.pixels;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) {
            SharpenRow(in + std::ptrdiff_t((y - 1) & (h - 1)) * w, in + std::ptrdiff_t(y) * w,
                       in + std::ptrdiff_t((y + 1) & (h - 1)) * w,
                       result.data() + std::ptrdiff_t(y) * w, w);
        }
        CopyBack(target, result);
    }
}

namespace {

// One pass of the 5-point blur from one row set into another. The channels are
// summed two at a time in 16-bit lanes of a word (red and blue, then green): the
// sums stay below 2048, so no lane carries into the next and the result is the
// per-channel (4 c + up + left + right + down) >> 3 exactly.
inline u32 BlurPixel(u32 c, u32 u, u32 d, u32 l, u32 r) {
    constexpr u32 kRedBlue = 0x00FF00FFu;
    constexpr u32 kGreen = 0x0000FF00u;
    const u32 rb =
        4 * (c & kRedBlue) + (u & kRedBlue) + (d & kRedBlue) + (l & kRedBlue) + (r & kRedBlue);
    const u32 g = 4 * (c & kGreen) + (u & kGreen) + (d & kGreen) + (l & kGreen) + (r & kGreen);
    // The shift pushes the low bits of red into the top of the blue lane, and the mask removes
    // them. Alpha comes out as 0. A flat 200 sums to 1600 and returns as 200.
    return (rb >> 3 & kRedBlue) | (g >> 3 & kGreen);
}

// One blurred row from the row and its upper and lower neighbours.
void BlurRow(const u32* up, const u32* row, const u32* down, u32* dst, int w) {
    {
        if (w == 1) {
            dst[0] = BlurPixel(row[0], up[0], down[0], row[0], row[0]);
            return;
        }
        // The first and last columns are done apart because their outer neighbour sits at the
        // other end of the row.
        dst[0] = BlurPixel(row[0], up[0], down[0], row[w - 1], row[1]);
        int x = 1;
#if defined(__SSE2__)
        // The same lane arithmetic, four pixels at a time.
        const __m128i redBlue = _mm_set1_epi32(0x00FF00FF);
        const __m128i green = _mm_set1_epi32(0x0000FF00);
        for (; x + 4 <= w - 1; x += 4) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + x));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(down + x));
            const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x - 1));
            const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 1));
            const __m128i rb = _mm_add_epi32(
                _mm_add_epi32(_mm_slli_epi32(_mm_and_si128(c, redBlue), 2),
                              _mm_add_epi32(_mm_and_si128(u, redBlue), _mm_and_si128(d, redBlue))),
                _mm_add_epi32(_mm_and_si128(l, redBlue), _mm_and_si128(r, redBlue)));
            const __m128i g = _mm_add_epi32(
                _mm_add_epi32(_mm_slli_epi32(_mm_and_si128(c, green), 2),
                              _mm_add_epi32(_mm_and_si128(u, green), _mm_and_si128(d, green))),
                _mm_add_epi32(_mm_and_si128(l, green), _mm_and_si128(r, green)));
            const __m128i result = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(rb, 3), redBlue),
                                                _mm_and_si128(_mm_srli_epi32(g, 3), green));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), result);
        }
#endif
        for (; x < w - 1; ++x) {
            dst[x] = BlurPixel(row[x], up[x], down[x], row[x - 1], row[x + 1]);
        }
        dst[w - 1] = BlurPixel(row[w - 1], up[w - 1], down[w - 1], row[w - 2], row[0]);
    }
}

// The two pictures must not overlap, since row y is still needed unblurred when row y + 1 is made.
void BlurPass(const u32* in, u32* out, int w, int h) {
    for (int y = 0; y < h; ++y) {
        BlurRow(in + std::ptrdiff_t((y - 1) & (h - 1)) * w, in + std::ptrdiff_t(y) * w,
                in + std::ptrdiff_t((y + 1) & (h - 1)) * w, out + std::ptrdiff_t(y) * w, w);
    }
}

// Two passes in one sweep down the picture (at least 4 rows high): row y of the
// first pass is made as soon as its inputs exist, and row y - 1 of the second
// right after, written back over the picture where no first-pass row needs it
// any more. Rows 0 and h - 1 of the second pass wait for the end, since they
// wrap around. Each sweep reads and writes the picture once for two passes.
void BlurTwoPasses(u32* image, u32* first, int w, int h) {
    // Both helpers wrap the row number, so in(-1) is the last row of the picture and mid(h) the
    // first row of the buffer.
    auto in = [&](int y) { return image + std::ptrdiff_t(y & (h - 1)) * w; };
    auto mid = [&](int y) { return first + std::ptrdiff_t(y & (h - 1)) * w; };
    // Two first-pass rows are made ahead, so that the loop's first step has mid(0), mid(1) and
    // mid(2) ready for second-pass row 1.
    BlurRow(in(-1), in(0), in(1), mid(0), w);
    BlurRow(in(0), in(1), in(2), mid(1), w);
    for (int y = 2; y < h; ++y) {
        // At y = h - 1 the lower neighbour is picture row 0, which must still hold its original
        // pixels here; that is why its second pass is written last.
        BlurRow(in(y - 1), in(y), in(y + 1), mid(y), w);
        // Row y - 1 has just been read for the last time, by the line above. At y = 2 this
        // replaces row 1, while the next step needs rows 2 to 4 only.
        BlurRow(mid(y - 2), mid(y - 1), mid(y), in(y - 1), w);
    }
    BlurRow(mid(h - 2), mid(h - 1), mid(0), in(h - 1), w);
    BlurRow(mid(-1), mid(0), mid(1), in(0), w);
}

} // namespace

void Blur(TextureLayer& target, u8 passes) {
    if (Empty(target) || passes == 0) {
        return;
    }
    if (detail::CanBlurInPlanes(target.width, target.height)) {
        detail::BlurInPlanes(target.pixels, target.width, target.height, passes);
        return;
    }
    detail::BlurInPlace(target, passes);
}

// The guard is repeated because this function can also be called directly and not just through
// Blur.
void detail::BlurInPlace(TextureLayer& target, u8 passes) {
    if (Empty(target) || passes == 0) {
        return;
    }
    const int w = target.width;
    const int h = target.height;
    // Alpha bytes do not take part (the merge clears them anyway).
    Scratch<u32> other(PixelCount(target));
    // Passes are taken in pairs while possible: five passes become two double sweeps and one
    // single pass. Pictures under 4 rows use single passes throughout.
    int left = passes;
    if (h >= 4) {
        for (; left >= 2; left -= 2) {
            BlurTwoPasses(target.pixels, other.data(), w, h);
        }
    }
    for (; left > 0; --left) {
        BlurPass(target.pixels, other.data(), w, h);
        std::memcpy(target.pixels, other.data(), PixelCount(target) * sizeof(u32));
    }
}

namespace {

// The box average of n pixels along a row (stepX) or a column (stepY), starting
// n / 2 pixels before each pixel.
void BoxBlur(TextureLayer& target, int n, bool alongRows) {
    // A window of 0 leaves the picture alone, and the division by n further down relies on that.
    if (Empty(target) || n == 0) {
        return;
    }
    const int w = target.width;
    const int h = target.height;
    const Wrapped at{target.pixels, w, h};
    Scratch<u32> result(PixelCount(target));
    // An odd window is centred, an even one leans left or up: n = 5 covers -2..2 and n = 4 covers
    // -2..1.
    const int first = -(n >> 1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The window is summed anew for every pixel, so the time grows with n. A window wider
            // than the picture wraps and counts some pixels more than once.
            u32 r = 0, g = 0, b = 0;
            for (int k = 0; k < n; ++k) {
                const u32 p = alongRows ? at(x + first + k, y) : at(x, y + first + k);
                r += Red(p);
                g += Green(p);
                b += Blue(p);
            }
            result[std::size_t(y) * w + x] = Pack(r / n, g / n, b / n);
        }
    }
    CopyBack(target, result);
}

} // namespace

// Windows of 0 and 1 both leave the colours as they were.
void BlurHorizontal(TextureLayer& target, u8 window) {
    BoxBlur(target, window, true);
}

// Run after BlurHorizontal, this gives the average over a rectangle, apart from the rounding down
// in each stage.
void BlurVertical(TextureLayer& target, u8 window) {
    BoxBlur(target, window, false);
}

} // namespace texop
