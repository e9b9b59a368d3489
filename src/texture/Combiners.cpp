#include "texture/Combiners.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "texture/PixelMath.h"
#include "texture/Random.h"

namespace texop {
namespace {

std::size_t PixelCount(const TextureLayer& layer) {
    if (layer.width <= 0 || layer.height <= 0) {
        return 0;
    }
    return std::size_t(layer.width) * std::size_t(layer.height);
}

// Walks the source's pixels by index and combines each channel of the target
// with the source's in place.
template <typename Mode>
void PerChannel(TextureLayer& target, const TextureLayer& source, Mode mode,
                std::size_t first = 0) {
    const std::size_t count = PixelCount(source);
    for (std::size_t i = first; i < count; ++i) {
        const u32 t = target.pixels[i];
        const u32 s = source.pixels[i];
        target.pixels[i] =
            Pack(mode(Red(t), Red(s)), mode(Green(t), Green(s)), mode(Blue(t), Blue(s)));
    }
}

#if defined(__SSE2__)
// The per-channel modes four pixels at a time in 16-bit lanes, for as many whole
// groups of four as there are; returns how many pixels were done. Divisions by
// 255 and 254 are exact multiply-high steps over the lanes' whole range
// (x / 255 = mulhi(x, 32897) >> 7 for x <= 65025; x / 254 = mulhi(x / 2, 33027)
// >> 6 for x <= 64770), so the results are those of the integer formulas.
template <typename Lanes>
std::size_t PerChannelLanes(TextureLayer& target, const TextureLayer& source, Lanes lanes) {
    const std::size_t count = PixelCount(source);
    const __m128i zero = _mm_setzero_si128();
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target.pixels + i));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source.pixels + i));
        const __m128i low = lanes(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(s, zero));
        const __m128i high = lanes(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(s, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target.pixels + i),
                         _mm_and_si128(_mm_packus_epi16(low, high), colours));
    }
    return i;
}

__m128i MultiplyLanes(__m128i t, __m128i s) {
    return _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(t, s), _mm_set1_epi16(-32639)), 7);
}

__m128i OverlayLanes(__m128i t, __m128i s) {
    // Lighten where s >= 128: t + ((2 s - 256) (255 - t)) / 254; elsewhere (s t) >> 7.
    const __m128i lift = _mm_mullo_epi16(_mm_sub_epi16(_mm_add_epi16(s, s), _mm_set1_epi16(256)),
                                         _mm_sub_epi16(_mm_set1_epi16(255), t));
    const __m128i lighter = _mm_add_epi16(
        t, _mm_srli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(lift, 1), _mm_set1_epi16(-32509)), 6));
    const __m128i darker = _mm_srli_epi16(_mm_mullo_epi16(s, t), 7);
    const __m128i lightens = _mm_cmpgt_epi16(s, _mm_set1_epi16(127));
    return _mm_or_si128(_mm_and_si128(lightens, lighter), _mm_andnot_si128(lightens, darker));
}
#endif

u32 SaturatingAdd(u32 a, u32 b) {
    return std::min<u32>(255, a + b);
}

} // namespace

void Add(TextureLayer& target, const TextureLayer& source) {
    PerChannel(target, source, SaturatingAdd);
}

void Subtract(TextureLayer& target, const TextureLayer& source) {
    PerChannel(target, source, [](u32 t, u32 s) { return t > s ? t - s : 0u; });
}

void Multiply(TextureLayer& target, const TextureLayer& source) {
    std::size_t done = 0;
#if defined(__SSE2__)
    done = PerChannelLanes(target, source, MultiplyLanes);
#endif
    PerChannel(
        target, source, [](u32 t, u32 s) { return (t * s) / 255; }, done);
}

void Blend(TextureLayer& target, const TextureLayer& source, u8 weight) {
    PerChannel(target, source,
               [weight](u32 t, u32 s) { return (t * (255u - weight) + s * weight) / 255; });
}

void Overlay(TextureLayer& target, const TextureLayer& source) {
    std::size_t done = 0;
#if defined(__SSE2__)
    done = PerChannelLanes(target, source, OverlayLanes);
#endif
    PerChannel(
        target, source,
        [](u32 t, u32 s) {
            if (s >= 128) {
                return u32(int(t) + ((2 * int(s) - 256) * (255 - int(t))) / 254);
            }
            return (s * t) >> 7;
        },
        done);
}

void Copy(TextureLayer& target, const TextureLayer& source) {
    target.width = source.width;
    target.height = source.height;
    if (&target != &source) {
        std::memcpy(target.pixels, source.pixels, PixelCount(source) * sizeof(u32));
    }
}

void FlowBlur(TextureLayer& target, const TextureLayer& source, u8 steps) {
    const std::size_t count = PixelCount(target);
    if (count == 0 || steps == 0) {
        return;
    }
    const int w = target.width;
    const int h = target.height;
    std::vector<u32> result(count, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            const u32 s = source.pixels[i];
            const int sum = int(Red(s) + Green(s) + Blue(s));
            const float angle = float(sum) * 0.008213313f;
            const float dx = float(std::cos(double(angle)));
            const float dy = float(std::sin(double(angle)));
            float px = float(x);
            float py = float(y);
            u32 r = 0, g = 0, b = 0;
            for (int k = 0; k < steps; ++k) {
                const int sx = TruncToInt(px) & (w - 1);
                const int sy = TruncToInt(py) & (h - 1);
                const u32 p = target.pixels[std::size_t(sy) * w + sx];
                r += Red(p);
                g += Green(p);
                b += Blue(p);
                px += dx;
                py += dy;
            }
            result[i] = Pack(r / steps, g / steps, b / steps);
        }
    }
    std::memcpy(target.pixels, result.data(), count * sizeof(u32));
}

void BumpEnvironment(TextureLayer& target, const TextureLayer& source, u8 depth) {
    const std::size_t count = PixelCount(target);
    // A source of size 0 has nothing to look up (and its AND mask would not wrap).
    if (count == 0 || PixelCount(source) == 0) {
        return;
    }
    // The height field is the target's grey picture, (R + G + B) / 3 per pixel
    // (what Greyscale makes of a copy), kept as one byte per pixel.
    const int w = target.width;
    const int h = target.height;
    const int sw = source.width;
    const int sh = source.height;
    Scratch<u8> heights(count);
    for (std::size_t i = 0; i < count; ++i) {
        const u32 p = target.pixels[i];
        heights[i] = u8((Red(p) + Green(p) + Blue(p)) / 3);
    }
    for (int y = 0; y < h; ++y) {
        const u8* row = heights.data() + std::ptrdiff_t(y) * w;
        const u8* up = heights.data() + std::ptrdiff_t((y - 1) & (h - 1)) * w;
        const u8* down = heights.data() + std::ptrdiff_t((y + 1) & (h - 1)) * w;
        u32* out = target.pixels + std::ptrdiff_t(y) * w;
        for (int x = 0; x < w; ++x) {
            int gx = int(row[(x - 1) & (w - 1)]) - int(row[(x + 1) & (w - 1)]);
            int gy = int(up[x]) - int(down[x]);
            // Arithmetic shifts: slopes round toward minus infinity.
            gx = (gx * depth) >> 2;
            gy = (gy * depth) >> 2;
            const u32 e =
                source.pixels[std::size_t((y + gy) & (sh - 1)) * sw + ((x + gx) & (sw - 1))];
            const u32 t = out[x];
            out[x] = Pack(SaturatingAdd(Red(t), Red(e)), SaturatingAdd(Green(t), Green(e)),
                          SaturatingAdd(Blue(t), Blue(e)));
        }
    }
}

void Scatter(TextureLayer& target, const TextureLayer& source, int width, int height, u8 seed,
             u8 count) {
    target.width = width;
    target.height = height;
    std::vector<u32> canvas(std::size_t(width) * std::size_t(height), 0);
    rng::srand(seed);
    // The source's size is read after the target's is set: a source that is the
    // target itself is stamped at the new size, from its old pixels.
    const int sw = source.width;
    const int sh = source.height;
    for (int stamp = 0; stamp < count; ++stamp) {
        const int px = (rng::rand() * (width - 1)) / 32767;
        const int py = (rng::rand() * (height - 1)) / 32767;
        for (int v = 0; v < sh; ++v) {
            for (int u = 0; u < sw; ++u) {
                const u32 s = source.pixels[std::size_t(v) * sw + u];
                u32& c =
                    canvas[std::size_t((py + v) & (height - 1)) * width + ((px + u) & (width - 1))];
                c = Pack(SaturatingAdd(Red(c), Red(s)), SaturatingAdd(Green(c), Green(s)),
                         SaturatingAdd(Blue(c), Blue(s)));
            }
        }
    }
    std::memcpy(target.pixels, canvas.data(), canvas.size() * sizeof(u32));
}

} // namespace texop
