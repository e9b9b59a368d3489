#include "texture/BlurPlanes.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define BREVANTI_HAVE_AVX2_PLANES 1
#endif

namespace texop::detail {

#if BREVANTI_HAVE_AVX2_PLANES
namespace {

constexpr u32 kRedBlue = 0x00FF00FFu;

// Red and blue in the 16-bit lanes of a word: the sums stay below 2048, so no lane
// carries into the next; the shift brings red's low bits into blue's lane, which
// the mask takes out again.
u32 RedBlueOf(u32 c, u32 u, u32 d, u32 l, u32 r) {
    return (4 * c + u + d + l + r) >> 3 & kRedBlue;
}

u16 GreenOf(u16 c, u16 u, u16 d, u16 l, u16 r) {
    return u16((4 * c + u + d + l + r) >> 3);
}

__attribute__((target("avx2"))) void RedBlueRow(const u32* up, const u32* row, const u32* down,
                                                u32* dst, int w) {
    dst[0] = RedBlueOf(row[0], up[0], down[0], row[w - 1], row[1]);
    const __m256i mask = _mm256_set1_epi32(int(kRedBlue));
    // The last group of eight ends at the last inner pixel, overlapping the one
    // before it: the row is written from another, so recomputing is harmless.
    for (int x = 1; x < w - 1; x += 8) {
        if (x + 8 > w - 1) {
            x = w - 1 - 8;
        }
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(up + x));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(down + x));
        const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x - 1));
        const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x + 1));
        const __m256i sum =
            _mm256_add_epi32(_mm256_add_epi32(_mm256_slli_epi32(c, 2), _mm256_add_epi32(u, d)),
                             _mm256_add_epi32(l, r));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x),
                            _mm256_and_si256(_mm256_srli_epi32(sum, 3), mask));
    }
    dst[w - 1] = RedBlueOf(row[w - 1], up[w - 1], down[w - 1], row[w - 2], row[0]);
}

__attribute__((target("avx2"))) void GreenRow(const u16* up, const u16* row, const u16* down,
                                              u16* dst, int w) {
    dst[0] = GreenOf(row[0], up[0], down[0], row[w - 1], row[1]);
    for (int x = 1; x < w - 1; x += 16) {
        if (x + 16 > w - 1) {
            x = w - 1 - 16;
        }
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(up + x));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(down + x));
        const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x - 1));
        const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x + 1));
        const __m256i sum =
            _mm256_add_epi16(_mm256_add_epi16(_mm256_slli_epi16(c, 2), _mm256_add_epi16(u, d)),
                             _mm256_add_epi16(l, r));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_srli_epi16(sum, 3));
    }
    dst[w - 1] = GreenOf(row[w - 1], up[w - 1], down[w - 1], row[w - 2], row[0]);
}

// Two passes per sweep down a plane (see Blur in Filters.cpp): the first pass's row
// y is made once its inputs exist, the second pass's row y - 1 right after, over
// the plane; rows 0 and h - 1 of the second pass come last, since they wrap. Of
// the first pass only five rows are kept: rows 0 and 1 until the end, and the
// last three made, so the sweep works in little more than the plane itself.
template <typename T, typename Row> void TwoPasses(T* plane, T* rows, int w, int h, Row row) {
    auto in = [&](int y) { return plane + std::ptrdiff_t(y & (h - 1)) * w; };
    auto mid = [&](int y) {
        const int k = y & (h - 1);
        return rows + std::ptrdiff_t(k < 2 ? k : 2 + k % 3) * w;
    };
    row(in(-1), in(0), in(1), mid(0), w);
    row(in(0), in(1), in(2), mid(1), w);
    for (int y = 2; y < h; ++y) {
        row(in(y - 1), in(y), in(y + 1), mid(y), w);
        row(mid(y - 2), mid(y - 1), mid(y), in(y - 1), w);
    }
    row(mid(h - 2), mid(h - 1), mid(0), in(h - 1), w);
    row(mid(-1), mid(0), mid(1), in(0), w);
}

template <typename T, typename Row> void Passes(T* plane, int w, int h, int passes, Row row) {
    int left = passes;
    if (left >= 2) {
        std::vector<T> rows(std::size_t(5) * std::size_t(w));
        for (; left >= 2; left -= 2) {
            TwoPasses(plane, rows.data(), w, h, row);
        }
    }
    if (left == 1) {
        std::vector<T> result(std::size_t(w) * std::size_t(h));
        for (int y = 0; y < h; ++y) {
            row(plane + std::ptrdiff_t((y - 1) & (h - 1)) * w, plane + std::ptrdiff_t(y) * w,
                plane + std::ptrdiff_t((y + 1) & (h - 1)) * w,
                result.data() + std::ptrdiff_t(y) * w, w);
        }
        std::copy(result.begin(), result.end(), plane);
    }
}

__attribute__((target("avx2"))) void Split(const u32* pixels, u32* redBlue, u16* green,
                                           std::size_t count) {
    std::size_t i = 0;
    const __m256i mask = _mm256_set1_epi32(int(kRedBlue));
    const __m256i byte = _mm256_set1_epi32(0xFF);
    for (; i + 16 <= count; i += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i + 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(redBlue + i), _mm256_and_si256(a, mask));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(redBlue + i + 8), _mm256_and_si256(b, mask));
        const __m256i ga = _mm256_and_si256(_mm256_srli_epi32(a, 8), byte);
        const __m256i gb = _mm256_and_si256(_mm256_srli_epi32(b, 8), byte);
        // Packing works within each 128-bit half; the permute puts the eight
        // values of each source back in order.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(ga, gb), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(green + i), packed);
    }
    for (; i < count; ++i) {
        redBlue[i] = pixels[i] & kRedBlue;
        green[i] = u16(pixels[i] >> 8 & 0xFF);
    }
}

__attribute__((target("avx2"))) void Join(const u32* redBlue, const u16* green, u32* pixels,
                                          std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i g =
            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(green + i)));
        const __m256i rb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(redBlue + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i),
                            _mm256_or_si256(rb, _mm256_slli_epi32(g, 8)));
    }
    for (; i < count; ++i) {
        pixels[i] = redBlue[i] | u32(green[i]) << 8;
    }
}

} // namespace

bool CanBlurInPlanes(int width, int height) {
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    return hasAvx2 && width >= 32 && height >= 4;
}

void BlurInPlanes(u32* pixels, int w, int h, int passes) {
    const std::size_t count = std::size_t(w) * std::size_t(h);
    std::vector<u32> redBlue(count);
    std::vector<u16> green(count);
    Split(pixels, redBlue.data(), green.data(), count);
    Passes(redBlue.data(), w, h, passes, RedBlueRow);
    Passes(green.data(), w, h, passes, GreenRow);
    Join(redBlue.data(), green.data(), pixels, count);
}

#else

bool CanBlurInPlanes(int, int) {
    return false;
}
void BlurInPlanes(u32*, int, int, int) {}

#endif

} // namespace texop::detail
