/*
 * Computes sines and cosines for whole rows of doubles. Each argument is reduced to a small
 * remainder and a quadrant, two polynomials give the sine and cosine of the remainder, and the
 * quadrant decides which of them goes where and with what sign. SinCosRow and SinRow work through
 * a row four at a time where the processor allows, then in pairs, then singly. The three widths
 * repeat the same operations in the same order, so a change to one belongs in all of them, or a
 * result would depend on its place in the row.
 */
#include "texture/RowTrig.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace texop {
namespace {

// Range reduction by multiples of pi/2 split in two parts (the first exact in
// 33 bits), then minimax polynomials for sine and cosine on [-pi/4, pi/4].
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// With 33 significant bits here, the product with n is exact while n stays below 2^20 in magnitude
// (33 + 20 = 53, the precision of a double), which is arguments up to about 1.6 million.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
// The rest of pi/2. Without it the remainder would be off by about 6e-11 per quarter turn, or 6e-8
// at n = 1000.
constexpr double kHalfPi1Tail = 6.07710050650619224932e-11;
// Sine coefficients for x^3 up to x^13, close to the series' -1/6, 1/120 and so on but fitted to
// the interval, so their digits must not be replaced by the exact fractions.
constexpr double kS1 = -1.66666666666666324348e-01;
constexpr double kS2 = 8.33333333332248946124e-03;
constexpr double kS3 = -1.98412698298579493134e-04;
constexpr double kS4 = 2.75573137070700676789e-06;
constexpr double kS5 = -2.50507602534068634195e-08;
constexpr double kS6 = 1.58969099521155010221e-10;
// Cosine coefficients for x^4 up to x^14; KernelCos supplies the leading 1 - x^2 / 2 itself.
constexpr double kC1 = 4.16666666666666019037e-02;
constexpr double kC2 = -1.38888888888741095749e-03;
constexpr double kC3 = 2.48015872894767294178e-05;
constexpr double kC4 = -2.75573143513906633035e-07;
constexpr double kC5 = 2.08757232129817482790e-09;
constexpr double kC6 = -1.13596475577881948265e-11;

struct Reduced {
    double r, y; // the remainder as a head and a tail
    int quadrant;
};

// Both branches round to nearest under the default rounding mode, as the packed conversions do. A
// plain cast would truncate and let the remainder grow to almost pi/2, outside the polynomials'
// interval. The rounded value has to fit an int.
inline int RoundToInt(double v) {
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(v));
#else
    return int(std::lrint(v));
#endif
}

// For x = 2, x * 2/pi is 1.27, so n = 1, the remainder is 2 - 1.5708 = 0.4292 and the quadrant is
// 1. SinCosOne then returns cos(0.4292) = 0.909 as the sine and -sin(0.4292) = -0.416 as the
// cosine.
inline Reduced Reduce(double x) {
    const int n = RoundToInt(x * kTwoOverPi);
    const double fn = double(n);
    const double head = x - fn * kHalfPi1;
    const double tailPart = fn * kHalfPi1Tail;
    const double r = head - tailPart;
    // Recovers what rounding r lost, so r + y is closer to the true remainder than r alone.
    // Algebraically this is zero, so it must not be simplified, nor built with options that let
    // the compiler reorder floating-point sums.
    const double y = (head - r) - tailPart;
    // Masking also serves negative n: -1 & 3 is 3, a quarter turn back.
    return {r, y, n & 3};
}

inline double KernelSin(double x, double y) {
    const double z = x * x;
    const double v = z * x;
    const double r = kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)));
    // The small terms are summed first and taken from x last, which keeps the rounding error small
    // beside the result. The tail enters as about y * (1 - z / 2), the slope of the sine times y.
    return x - ((z * (0.5 * y - v * r) - y) - v * kS1);
}

inline double KernelCos(double x, double y) {
    const double z = x * x;
    const double r = z * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6)))));
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    // (1 - w) - hz is the part of 1 - hz that rounding dropped from w, and -x * y is the tail's
    // effect on the cosine.
    return w + (((1.0 - w) - hz) + (z * r - x * y));
}

inline void SinCosOne(double x, double& sine, double& cosine) {
    const Reduced q = Reduce(x);
    const double s = KernelSin(q.r, q.y);
    const double c = KernelCos(q.r, q.y);
    switch (q.quadrant) {
    case 0:
        sine = s;
        cosine = c;
        break;
    case 1:
        sine = c;
        cosine = -s;
        break;
    case 2:
        sine = -s;
        cosine = -c;
        break;
    default:
        sine = -c;
        cosine = s;
        break;
    }
}

#if defined(__SSE2__)
// The same operations as SinCosOne on two arguments.
inline void SinCosTwo(__m128d x, __m128d& sine, __m128d& cosine) {
    // Rounds as RoundToInt does and leaves the two integers in the low half of n.
    const __m128i n = _mm_cvtpd_epi32(_mm_mul_pd(x, _mm_set1_pd(kTwoOverPi)));
    const __m128d fn = _mm_cvtepi32_pd(n);
    const __m128d head = _mm_sub_pd(x, _mm_mul_pd(fn, _mm_set1_pd(kHalfPi1)));
    const __m128d tailPart = _mm_mul_pd(fn, _mm_set1_pd(kHalfPi1Tail));
    const __m128d r = _mm_sub_pd(head, tailPart);
    const __m128d y = _mm_sub_pd(_mm_sub_pd(head, r), tailPart);

    const __m128d z = _mm_mul_pd(r, r);
    const __m128d v = _mm_mul_pd(z, r);
    auto madd = [](__m128d a, __m128d b, double c) { // c + a * b
        return _mm_add_pd(_mm_set1_pd(c), _mm_mul_pd(a, b));
    };
    __m128d ps = madd(z, _mm_set1_pd(kS6), kS5);
    ps = madd(z, ps, kS4);
    ps = madd(z, ps, kS3);
    ps = madd(z, ps, kS2);
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d inner =
        _mm_sub_pd(_mm_mul_pd(z, _mm_sub_pd(_mm_mul_pd(half, y), _mm_mul_pd(v, ps))), y);
    const __m128d s = _mm_sub_pd(r, _mm_sub_pd(inner, _mm_mul_pd(v, _mm_set1_pd(kS1))));

    __m128d pc = madd(z, _mm_set1_pd(kC6), kC5);
    pc = madd(z, pc, kC4);
    pc = madd(z, pc, kC3);
    pc = madd(z, pc, kC2);
    pc = madd(z, pc, kC1);
    pc = _mm_mul_pd(z, pc);
    const __m128d hz = _mm_mul_pd(half, z);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d w = _mm_sub_pd(one, hz);
    const __m128d c = _mm_add_pd(w, _mm_add_pd(_mm_sub_pd(_mm_sub_pd(one, w), hz),
                                               _mm_sub_pd(_mm_mul_pd(z, pc), _mm_mul_pd(r, y))));

    // Quadrant bits per lane: bit 0 swaps sine and cosine, bit 1 negates the sine,
    // (bit 0 xor bit 1) negates the cosine.
    const __m128i lanes = _mm_shuffle_epi32(n, _MM_SHUFFLE(1, 1, 0, 0));
    // The shuffle above copies each integer into both halves of its 64-bit lane, so that the
    // 32-bit compares below give masks covering a whole double.
    const __m128i one64 = _mm_set1_epi32(1);
    const __m128i swap = _mm_cmpeq_epi32(_mm_and_si128(lanes, one64), one64);
    const __m128i two = _mm_set1_epi32(2);
    const __m128i negS = _mm_cmpeq_epi32(_mm_and_si128(lanes, two), two);
    const __m128i negC = _mm_xor_si128(swap, negS);
    const __m128d swapMask = _mm_castsi128_pd(swap);
    __m128d sv = _mm_or_pd(_mm_and_pd(swapMask, c), _mm_andnot_pd(swapMask, s));
    __m128d cv = _mm_or_pd(_mm_and_pd(swapMask, s), _mm_andnot_pd(swapMask, c));
    // Negative zero has just the sign bit set, so the masked xor negates the chosen lanes and
    // leaves the others alone.
    const __m128d signBit = _mm_set1_pd(-0.0);
    sv = _mm_xor_pd(sv, _mm_and_pd(_mm_castsi128_pd(negS), signBit));
    cv = _mm_xor_pd(cv, _mm_and_pd(_mm_castsi128_pd(negC), signBit));
    sine = sv;
    cosine = cv;
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// The same operations on four arguments, for processors with AVX2 (plain adds and
// multiplies: no fused multiply-add, which would round differently).
__attribute__((target("avx2"))) void SinCosFourRow(const double* x, double* sine, double* cosine,
                                                   int count, int& done) {
    int i = 0;
    // Handles whole groups of four and leaves the rest to the caller: a count of 10 stops at 8. As
    // it is compiled for AVX2, it may run only after HasFourLanes has said yes.
    for (; i + 4 <= count; i += 4) {
        const __m256d v = _mm256_loadu_pd(x + i);
        const __m128i n = _mm256_cvtpd_epi32(_mm256_mul_pd(v, _mm256_set1_pd(kTwoOverPi)));
        const __m256d fn = _mm256_cvtepi32_pd(n);
        const __m256d head = _mm256_sub_pd(v, _mm256_mul_pd(fn, _mm256_set1_pd(kHalfPi1)));
        const __m256d tailPart = _mm256_mul_pd(fn, _mm256_set1_pd(kHalfPi1Tail));
        const __m256d r = _mm256_sub_pd(head, tailPart);
        const __m256d y = _mm256_sub_pd(_mm256_sub_pd(head, r), tailPart);
        const __m256d z = _mm256_mul_pd(r, r);
        const __m256d w3 = _mm256_mul_pd(z, r);
        __m256d ps = _mm256_add_pd(_mm256_set1_pd(kS5), _mm256_mul_pd(z, _mm256_set1_pd(kS6)));
        ps = _mm256_add_pd(_mm256_set1_pd(kS4), _mm256_mul_pd(z, ps));
        ps = _mm256_add_pd(_mm256_set1_pd(kS3), _mm256_mul_pd(z, ps));
        ps = _mm256_add_pd(_mm256_set1_pd(kS2), _mm256_mul_pd(z, ps));
        const __m256d half = _mm256_set1_pd(0.5);
        const __m256d inner = _mm256_sub_pd(
            _mm256_mul_pd(z, _mm256_sub_pd(_mm256_mul_pd(half, y), _mm256_mul_pd(w3, ps))), y);
        const __m256d s =
            _mm256_sub_pd(r, _mm256_sub_pd(inner, _mm256_mul_pd(w3, _mm256_set1_pd(kS1))));
        __m256d pc = _mm256_add_pd(_mm256_set1_pd(kC5), _mm256_mul_pd(z, _mm256_set1_pd(kC6)));
        pc = _mm256_add_pd(_mm256_set1_pd(kC4), _mm256_mul_pd(z, pc));
        pc = _mm256_add_pd(_mm256_set1_pd(kC3), _mm256_mul_pd(z, pc));
        pc = _mm256_add_pd(_mm256_set1_pd(kC2), _mm256_mul_pd(z, pc));
        pc = _mm256_add_pd(_mm256_set1_pd(kC1), _mm256_mul_pd(z, pc));
        pc = _mm256_mul_pd(z, pc);
        const __m256d hz = _mm256_mul_pd(half, z);
        const __m256d one = _mm256_set1_pd(1.0);
        const __m256d w = _mm256_sub_pd(one, hz);
        const __m256d c = _mm256_add_pd(
            w, _mm256_add_pd(_mm256_sub_pd(_mm256_sub_pd(one, w), hz),
                             _mm256_sub_pd(_mm256_mul_pd(z, pc), _mm256_mul_pd(r, y))));
        // Widening keeps the low two bits, negative n included, and AVX2 compares 64-bit lanes
        // directly, so the pair version's shuffle is not needed.
        const __m256i lanes = _mm256_cvtepi32_epi64(n);
        const __m256i bit0 = _mm256_set1_epi64x(1);
        const __m256i bit1 = _mm256_set1_epi64x(2);
        const __m256i swap = _mm256_cmpeq_epi64(_mm256_and_si256(lanes, bit0), bit0);
        const __m256i negS = _mm256_cmpeq_epi64(_mm256_and_si256(lanes, bit1), bit1);
        const __m256i negC = _mm256_xor_si256(swap, negS);
        const __m256d swapMask = _mm256_castsi256_pd(swap);
        __m256d sv = _mm256_blendv_pd(s, c, swapMask);
        __m256d cv = _mm256_blendv_pd(c, s, swapMask);
        const __m256d signBit = _mm256_set1_pd(-0.0);
        sv = _mm256_xor_pd(sv, _mm256_and_pd(_mm256_castsi256_pd(negS), signBit));
        cv = _mm256_xor_pd(cv, _mm256_and_pd(_mm256_castsi256_pd(negC), signBit));
        _mm256_storeu_pd(sine + i, sv);
        // SinRow passes null here because it has no use for the cosines.
        if (cosine != nullptr) {
            _mm256_storeu_pd(cosine + i, cv);
        }
    }
    done = i;
}

bool HasFourLanes() {
    return __builtin_cpu_supports("avx2");
}
#else
void SinCosFourRow(const double*, double*, double*, int, int& done) {
    done = 0;
}
bool HasFourLanes() {
    return false;
}
#endif

} // namespace

// A count of 7 is done as 4 + 2 + 1 with AVX2. The arrays need no alignment. Each group is read
// before it is written, so an output may be x itself, but sine and cosine must be separate arrays.
void SinCosRow(const double* x, double* sine, double* cosine, int count) {
    static const bool fourLanes = HasFourLanes();
    int i = 0;
    if (fourLanes) {
        // Sets i to the number of elements done, where the loops below carry on.
        SinCosFourRow(x, sine, cosine, count, i);
    }
#if defined(__SSE2__)
    for (; i + 2 <= count; i += 2) {
        __m128d s, c;
        SinCosTwo(_mm_loadu_pd(x + i), s, c);
        _mm_storeu_pd(sine + i, s);
        _mm_storeu_pd(cosine + i, c);
    }
#endif
    for (; i < count; ++i) {
        SinCosOne(x[i], sine[i], cosine[i]);
    }
}

// Gives the same sines as SinCosRow, since it runs the same kernels and drops the cosine.
void SinRow(const double* x, double* sine, int count) {
    static const bool fourLanes = HasFourLanes();
    int i = 0;
    if (fourLanes) {
        SinCosFourRow(x, sine, nullptr, count, i);
    }
#if defined(__SSE2__)
    for (; i + 2 <= count; i += 2) {
        __m128d s, c;
        SinCosTwo(_mm_loadu_pd(x + i), s, c);
        _mm_storeu_pd(sine + i, s);
    }
#endif
    for (; i < count; ++i) {
        double c;
        SinCosOne(x[i], sine[i], c);
    }
}

} // namespace texop
