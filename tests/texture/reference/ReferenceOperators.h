/*
 * Holds the image operators together with the pixel, gradient and random helpers they share.
 * Generators size a layer and fill it, filters rework one layer in place, and combiners bring a
 * second layer into it. Coordinates mostly wrap by masking with the size minus one, which needs
 * sides that are powers of two. Operators that read neighbours take them from a copy or work out
 * their results before writing, so no pixel sees one already changed. Those that draw random
 * numbers seed the generator first, which makes the order of the draws part of the result.
 */
#pragma once

// A second, deliberately plain implementation of the texture language, kept
// beside the tests only. It is written for reading, not speed: one pixel at a
// time, every real stored where the language says it is stored, no lanes, no
// tables, its own random generator. The tests hold the engine against it.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/IntTypes.h"

namespace texref {

// 512 by 512, the largest layer the store can hold.
constexpr int kStorePixels = 262144;
// One float step below the float nearest to pi, so a library constant in its place would shift the
// sines and could change pixels.
constexpr float kPi = 3.1415925f;

// The generator of the show: 214013 / 2531011, 15-bit results.
struct Random {
    u32 state = 1;
    void Seed(u32 seed) { state = seed; }
    // The state wraps modulo 2^32 and bits 16 to 30 are returned, so results run from 0 to 32767.
    // Seed 1 gives state 2745024 and a first result of 41.
    int Next() {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF);
    }
};

// The store keeps its full length whatever the size. w is also the row stride, so it must be set
// before at() is used for writing; changing it alone lays the same pixels out in different rows.
struct Layer {
    std::vector<u32> px = std::vector<u32>(kStorePixels, 0);
    int w = 0;
    int h = 0;

    u32& at(int x, int y) { return px[std::size_t(y) * w + x]; }
    u32 at(int x, int y) const { return px[std::size_t(y) * w + x]; }
};

// Position runs from 0 to 255 and stands for 0 to 1 along the gradient.
struct Key {
    u8 position, red, green, blue;
};
struct Gradient {
    int count = 0;
    Key keys[16];
};

inline int Red(u32 p) {
    return int((p >> 16) & 0xFF);
}
inline int Green(u32 p) {
    return int((p >> 8) & 0xFF);
}
inline int Blue(u32 p) {
    return int(p & 0xFF);
}
// c counts from the top: 0 shifts by 16 for red, 1 by 8 for green, 2 by 0 for blue.
inline int Channel(u32 p, int c) {
    return int((p >> (16 - 8 * c)) & 0xFF);
}
// Nothing is clamped, so a value outside 0 to 255 would spill into its neighbours. Callers must
// bring each channel into range first.
inline u32 Pack(int r, int g, int b) {
    return u32(r) << 16 | u32(g) << 8 | u32(b);
}
inline int Clamp255(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// ---------------------------------------------------------------- generators

inline u32 GradientColor(const Gradient& g, float v) {
    float t = std::fabs(v);
    t = t - std::trunc(t);
    int k = -1;
    for (int i = 0; i < g.count; ++i) {
        // Taking the first key at or past t means the key before it lies below t, so pb - pa can't
        // be zero in the division further down.
        if (float(g.keys[i].position) / 255.0f >= t) {
            k = i;
            break;
        }
    }
    if (k < 0) { // beyond the last key: the last key's colour
        const Key& last = g.keys[g.count - 1];
        return Pack(last.red, last.green, last.blue);
    }
    if (k == 0) {
        return Pack(g.keys[0].red, g.keys[0].green, g.keys[0].blue);
    }
    const Key& a = g.keys[k - 1];
    const Key& b = g.keys[k];
    const float pa = float(a.position) / 255.0f;
    const float pb = float(b.position) / 255.0f;
    const float f = (t - pa) / (pb - pa);
    const int r = int(float(b.red) * f + float(a.red) * (1.0f - f));
    const int gr = int(float(b.green) * f + float(a.green) * (1.0f - f));
    const int bl = int(float(b.blue) * f + float(a.blue) * (1.0f - f));
    return Pack(r, gr, bl);
}

// Moves avg by up to about R * s either way, using exactly one draw: 0 adds the full amount, 16383
// adds nothing. The upper limit stays below 1 because GradientColor would wrap 1 to the first key.
inline float Displace(Random& rnd, float avg, float R, float s) {
    const int draw = rnd.Next();
    float v = float(double(avg) + double(16383 - draw) * R * s / 16383.0);
    if (v >= 1.0f) {
        v = 0.99999f;
    }
    if (v < 0.0f) {
        v = 0.0f;
    }
    return v;
}

// One level of midpoint displacement over cells of sx by sy, then a call for the next finer level.
// Neighbours past the right or bottom edge wrap to the start, so the finished grid tiles. The
// order of the loops fixes which draw goes to which point and must not change.
inline void PlasmaSubdivide(Random& rnd, float* g, int W, int H, int sx, int sy, int r) {
    const int hx = sx / 2;
    const int hy = sy / 2;
    const float R = float(r) / 4.0f;
    auto G = [&](int y, int x) -> float& { return g[std::size_t(y) * W + x]; };
    if (sx > 1) {
        // The displacement shrinks with the cell: the full width gives 1, the next level a half,
        // so fine detail stays weaker than the broad shape.
        const float s = float(sx) / float(W);
        for (int y = 0; y < H; y += sy) {
            for (int x = hx; x < W; x += sx) {
                const float avg = (G(y, x - hx) + G(y, (x + hx) & (W - 1))) / 2.0f;
                G(y, x) = Displace(rnd, avg, R, s);
            }
        }
    }
    if (sy > 1) {
        const float sv = float(sy) / float(H);
        const float sc = float(sx + sy) / float(W + H);
        for (int y = hy; y < H; y += sy) {
            const int yu = y - hy;
            const int yd = (y + hy) & (H - 1);
            for (int x = 0; x < W; x += sx) {
                const float avg = (G(yu, x) + G(yd, x)) / 2.0f;
                G(y, x) = Displace(rnd, avg, R, sv);
            }
            // The cell centres average four corners, which earlier levels or the starting point
            // have set by now.
            for (int x = hx; x < W; x += sx) {
                const int xl = x - hx;
                const int xr = (x + hx) & (W - 1);
                const float avg = (G(yu, xl) + G(yu, xr) + G(yd, xl) + G(yd, xr)) / 4.0f;
                G(y, x) = Displace(rnd, avg, R, sc);
            }
        }
    }
    if (sx == 2 && sy == 2) {
        return;
    }
    if (sx > 2 && sy > 2) {
        PlasmaSubdivide(rnd, g, W, H, hx, hy, r);
    } else if (sx > 2) {
        PlasmaSubdivide(rnd, g, W, H, hx, 2, r);
    } else if (sy > 2) {
        PlasmaSubdivide(rnd, g, W, H, 2, hy, r);
    }
}

// cw and ch are the length of a pair of squares, not of one. A width of 256 with across 4 repeats
// every 64 pixels and changes colour every 32. The top left square has colour a.
inline void Checker(Layer& t, int w, int h, int across, int down, u32 a, u32 b) {
    t.w = w;
    t.h = h;
    const float cw = float(w) / float(across);
    const float ch = float(h) / float(down);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float qx = float(x) / cw;
            const float qy = float(y) / ch;
            const float fx = qx - std::trunc(qx);
            const float fy = qy - std::trunc(qy);
            const bool first = (fx < 0.5f && fy < 0.5f) || (fx >= 0.5f && fy >= 0.5f);
            t.at(x, y) = first ? a : b;
        }
    }
}

// Builds one tile of w / across by h / down values and repeats it over the layer. The masks below
// need tile sides that are powers of two.
inline void Plasma(Random& rnd, Layer& t, const Gradient& g, int w, int h, int across, int down,
                   int roughness, int seed) {
    const int tw = w / across;
    const int th = h / down;
    std::vector<float> grid(std::size_t(tw) * th, 0.0f);
    rnd.Seed(u32(seed));
    // A single random corner is enough to start: with wrapping, all four corners of the first cell
    // are this one value.
    grid[0] = float(rnd.Next()) / 32767.0f;
    PlasmaSubdivide(rnd, grid.data(), tw, th, tw, th, roughness);
    t.w = w;
    t.h = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            t.at(x, y) = GradientColor(g, grid[std::size_t(y & (th - 1)) * tw + (x & (tw - 1))]);
        }
    }
}

// The squared distance from the centre is scaled so that, on a square layer with scale 128, the
// middle of an edge gives 1. Scale 64 doubles it, so the last colour is reached at half that
// squared distance.
inline void RadialGradient(Layer& t, const Gradient& g, int w, int h, int scale) {
    t.w = w;
    t.h = h;
    const float cx = float(w) / 2.0f;
    const float cy = float(h) / 2.0f;
    const float k = 128.0f / float(scale);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) - cx;
            const float dy = float(y) - cy;
            const float d = (dx * dx + dy * dy) / (cx * cy);
            float v = k * d;
            // Without the cap the area further out would wrap and start the gradient again.
            if (v >= 0.99999f) {
                v = 0.99999f;
            }
            t.at(x, y) = GradientColor(g, v);
        }
    }
}

// One draw a pixel, row by row. A draw of 32767 gives exactly 1, which GradientColor wraps to the
// first key's colour.
inline void Noise(Random& rnd, Layer& t, const Gradient& g, int w, int h, int seed) {
    rnd.Seed(u32(seed));
    t.w = w;
    t.h = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            t.at(x, y) = GradientColor(g, float(rnd.Next()) / 32767.0f);
        }
    }
}

// Rows are read in whole bytes, so w must be at least 8. The highest bit is the leftmost pixel:
// 0x80 sets just the first of its eight.
inline void Bitmap(Layer& t, u32 set, u32 clear, int w, int h, const u8* bits) {
    t.w = w;
    t.h = h;
    for (int y = 0; y < h; ++y) {
        for (int i = 0; i < w / 8; ++i) {
            const u8 byte = bits[(y * w) / 8 + i];
            for (int j = 0; j < 8; ++j) {
                t.at(8 * i + j, y) = ((byte >> (7 - j)) & 1) ? set : clear;
            }
        }
    }
}

// Adds two sine waves, each bent by the other axis. p1 and p3 set the bending, p2 and p4 the
// weights, with 64 as one; p5 and p6 shift the phase in 256ths of a turn, so 64 is a quarter. The
// sum may be negative, which GradientColor folds back by taking the absolute value.
inline void SinePlasma(Layer& t, const Gradient& g, int w, int h, int fa, int fd, int p1, int p2,
                       int p3, int p4, int p5, int p6) {
    t.w = w;
    t.h = h;
    // Only the values the language names as single precision are stored as
    // floats; everything between them is double.
    const double twoPi = 2.0 * double(kPi);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double X = twoPi * double(fa * x) / double(w);
            const double Y = twoPi * double(fd * y) / double(h);
            const float bendU = float(double(p1) / 64.0 * std::sin(X));
            const double U = std::sin(Y + double(bendU) + twoPi * double(p5) / 256.0);
            const float bendV = float(double(p3) / 64.0 * std::sin(Y));
            const double V = std::sin(X + double(bendV) + twoPi * double(p6) / 256.0);
            const float weightedU = float(double(p2) / 64.0 * U);
            const float v = float(double(p4) / 64.0 * V + double(weightedU));
            t.at(x, y) = GradientColor(g, v);
        }
    }
}

// ------------------------------------------------------------------ filters

inline u32 SampleBox(const Layer& in, float sx, float sy) {
    const int w = in.w;
    const int h = in.h;
    const int ix = int(sx) & (w - 1);
    const int iy = int(sy) & (h - 1);
    const int ix1 = (ix + 1) & (w - 1);
    const int iy1 = (iy + 1) & (h - 1);
    const u32 p[4] = {in.at(ix, iy), in.at(ix1, iy), in.at(ix, iy1), in.at(ix1, iy1)};
    int c[3] = {0, 0, 0};
    for (u32 q : p) {
        for (int k = 0; k < 3; ++k) {
            c[k] += Channel(q, k);
        }
    }
    return Pack(c[0] >> 2, c[1] >> 2, c[2] >> 2);
}

// Neighbours with wrap.
inline u32 Up(const Layer& l, int x, int y) {
    return l.at(x, (y - 1) & (l.h - 1));
}
inline u32 Down(const Layer& l, int x, int y) {
    return l.at(x, (y + 1) & (l.h - 1));
}
inline u32 Left(const Layer& l, int x, int y) {
    return l.at((x - 1) & (l.w - 1), y);
}
inline u32 Right(const Layer& l, int x, int y) {
    return l.at((x + 1) & (l.w - 1), y);
}

// Copies the entire store, however small the layer is, so filters with several passes pay for that
// on each pass.
inline Layer CopyOf(const Layer& l) {
    return l;
}

// Bit 0x10 mirrors left to right and bit 0x01 top to bottom. The second mirror takes a fresh copy,
// so with 0x11 it works on the result of the first and the two make a half turn.
inline void Flip(Layer& t, int flags) {
    if (t.w == 0 || t.h == 0) {
        return;
    }
    if (flags & 0x10) {
        const Layer in = CopyOf(t);
        for (int y = 0; y < t.h; ++y) {
            for (int x = 0; x < t.w; ++x) {
                t.at(x, y) = in.at(t.w - 1 - x, y);
            }
        }
    }
    if (flags & 0x01) {
        const Layer in = CopyOf(t);
        for (int y = 0; y < t.h; ++y) {
            for (int x = 0; x < t.w; ++x) {
                t.at(x, y) = in.at(x, t.h - 1 - y);
            }
        }
    }
}

// Builds the two bent waves of SinePlasma at one period a layer, then uses their sum as a
// direction, in turns, in which to read p7 pixels away. With both weights zero the angle is 0 and
// each pixel reads from p7 to its right.
inline void SineDistort(Layer& t, int p1, int p2, int p3, int p4, int p5, int p6, int p7) {
    if (t.w == 0 || t.h == 0) {
        return;
    }
    const Layer in = CopyOf(t);
    const double twoPi = 2.0 * double(kPi);
    for (int y = 0; y < t.h; ++y) {
        for (int x = 0; x < t.w; ++x) {
            const double X = twoPi * double(x) / double(t.w);
            const double Y = twoPi * double(y) / double(t.h);
            const float bendU = float(double(p1) / 64.0 * std::sin(X));
            const double U = std::sin(Y + double(bendU) + twoPi * double(p5) / 256.0);
            const float weightedU = float(U * (double(p2) / 64.0));
            const float bendV = float(double(p3) / 64.0 * std::sin(Y));
            const double V = std::sin(X + double(bendV) + twoPi * double(p6) / 256.0);
            const float tt = float(V * (double(p4) / 64.0) + double(weightedU));
            const double angle = twoPi * double(tt);
            const float sx = float(x) + float(std::cos(angle) * double(p7));
            const float sy = float(y) + float(std::sin(angle) * double(p7));
            t.at(x, y) = SampleBox(in, sx, sy);
        }
    }
}

// The top two of 16 bits pick the direction and the other 14 the distance. 0x8010 is direction 2
// and distance 16: each pixel reads from 16 to its right, so the image moves left. Directions 0, 1
// and 3 move it up, down and right.
inline void Shift(Layer& t, int code) {
    if (t.w == 0 || t.h == 0) {
        return;
    }
    const Layer in = CopyOf(t);
    const int dir = (code >> 14) & 3;
    const int n = code & 0x3FFF;
    for (int y = 0; y < t.h; ++y) {
        for (int x = 0; x < t.w; ++x) {
            u32 p = 0;
            switch (dir) {
            case 0:
                p = in.at(x, (y + n) & (t.h - 1));
                break;
            case 1:
                p = in.at(x, (y - n) & (t.h - 1));
                break;
            case 2:
                p = in.at((x + n) & (t.w - 1), y);
                break;
            default:
                p = in.at((x - n) & (t.w - 1), y);
                break;
            }
            t.at(x, y) = p;
        }
    }
}

// Fills blocks of 2^n pixels with the pixel at their middle. For n = 3 the mask clears three bits
// and o is 4, so x = 13 reads column 12. Nothing wraps here, so a block must fit within both
// sides.
inline void Pixelate(Layer& t, int n) {
    if (t.w == 0 || t.h == 0) {
        return;
    }
    const Layer in = CopyOf(t);
    const int mask = ~((1 << n) - 1) & 0xFFFF;
    const int o = n > 0 ? 1 << (n - 1) : 0;
    for (int y = 0; y < t.h; ++y) {
        for (int x = 0; x < t.w; ++x) {
            t.at(x, y) = in.at((x & mask) + o, (y & mask) + o);
        }
    }
}

inline void Jitter(Random& rnd, Layer& t, int seed, int distance) {
    if (t.w == 0 || t.h == 0) {
        return;
    }
    const Layer in = CopyOf(t);
    rnd.Seed(u32(seed));
    for (int y = 0; y < t.h; ++y) {
        for (int x = 0; x < t.w; ++x) {
            // The offsets are drawn in separate statements so that dx surely takes the first
            // number and dy the second. Both stay within distance either way.
            const int dx = (distance * (16383 - rnd.Next())) / 16383;
            const int dy = (distance * (16383 - rnd.Next())) / 16383;
            t.at(x, y) = in.at((x + dx) & (t.w - 1), (y + dy) & (t.h - 1));
        }
    }
}

// Each turn is a quarter anticlockwise, since the old right column becomes the new top row. An
// argument of 0 makes one turn; 3 makes four and restores the image.
inline void Rotate90(Layer& t, int turnsMinusOne) {
    if (t.w == 0 || t.h == 0) {
        return;
    }
    for (int turn = 0; turn < turnsMinusOne + 1; ++turn) {
        const Layer in = CopyOf(t);
        const int w = in.w;
        const int h = in.h;
        // The sides swap before the writes because at() takes its stride from w.
        t.w = h;
        t.h = w;
        for (int y2 = 0; y2 < t.h; ++y2) {
            for (int x2 = 0; x2 < t.w; ++x2) {
                t.at(x2, y2) = in.at(w - 1 - y2, x2);
            }
        }
    }
}

inline void Twirl(Layer& t, int strength) {
    if (t.w == 0 || t.h == 0) {
        return;
    }
    const Layer in = CopyOf(t);
    const int cx = t.w >> 1;
    const int cy = t.h >> 1;
    for (int y = 0; y < t.h; ++y) {
        for (int x = 0; x < t.w; ++x) {
            const int dx = x - cx;
            const int dy = y - cy;
            const float r = std::sqrt(float(dx * dx + dy * dy));
            // Pixels outside the largest centred circle stay as they are. Inside it SampleBox
            // averages, so even strength 128, which rotates nothing, softens the image.
            if (r >= float(cx) || r >= float(cy)) {
                t.at(x, y) = in.at(x, y);
                continue;
            }
            const float a = ((128.0f - r) / 128.0f) * float(strength - 128) / 6.283185f;
            const double c = std::cos(double(a));
            const double s = std::sin(double(a));
            const float sx = float(c * dx + s * dy + cx);
            const float sy = float(c * dy - s * dx + cy);
            t.at(x, y) = SampleBox(in, sx, sy);
        }
    }
}

// f must return 0 to 255 for Pack, and mustn't depend on the order of its calls, which C++ leaves
// open for function arguments.
template <typename F> inline void PerChannel(Layer& t, F f) {
    for (int i = 0; i < t.w * t.h; ++i) {
        const u32 p = t.px[i];
        t.px[i] = Pack(f(Red(p)), f(Green(p)), f(Blue(p)));
    }
}

inline void Brightness(Layer& t, int level) {
    PerChannel(t, [&](int v) { return Clamp255(v + (level - 128)); });
}

// Darkens each pixel by the contrast of its four neighbours. All factors are worked out in k
// before a pixel is changed, because the neighbours are read from t itself.
inline void EdgeShadeWith(Layer& t, bool strong) {
    if (t.w == 0 || t.h == 0) {
        return;
    }
    std::vector<int> k(std::size_t(t.w) * t.h);
    for (int y = 0; y < t.h; ++y) {
        for (int x = 0; x < t.w; ++x) {
            int sum = 0;
            for (int c = 0; c < 3; ++c) {
                const int grad = std::abs(Channel(Up(t, x, y), c) - Channel(Down(t, x, y), c)) +
                                 std::abs(Channel(Left(t, x, y), c) - Channel(Right(t, x, y), c));
                sum += strong ? 255 - grad * 2 : 255 - (grad >> 1);
            }
            int kk = sum / 3;
            // The strong factor can go below zero, and the mask wraps it instead of clamping: a
            // gradient of 200 in all channels gives 255 - 400 = -145, which becomes 111.
            if (strong) {
                kk &= 0xFF;
            }
            k[std::size_t(y) * t.w + x] = kk;
        }
    }
    for (int i = 0; i < t.w * t.h; ++i) {
        const u32 p = t.px[i];
        int c[3];
        for (int j = 0; j < 3; ++j) {
            const int v = Channel(p, j);
            // On a flat area k is 255, so the strong form brightens 100 to 132, while the plain
            // form loses a little and turns 255 into 254.
            c[j] = strong ? std::min(255, (k[i] * v) / 192) : (k[i] * v) >> 8;
        }
        t.px[i] = Pack(c[0], c[1], c[2]);
    }
}
inline void EdgeShade(Layer& t) {
    EdgeShadeWith(t, false);
}
inline void EdgeShadeStrong(Layer& t) {
    EdgeShadeWith(t, true);
}

// Scales the distance from mid grey: level 192 doubles it, 128 keeps it and 64 halves it. The cast
// cuts towards zero, which pulls values towards 128.
inline void Contrast(Layer& t, int level) {
    float F;
    if (level > 128) {
        F = float(2 * level - 128) / 128.0f;
    } else {
        F = 128.0f / float(2 * (128 - level) + 128);
    }
    PerChannel(t, [&](int v) { return Clamp255(int(float(v - 128) * F) + 128); });
}

// Runs f for each pixel of an untouched copy, so f may read neighbours in any direction whatever
// has already been written.
template <typename F> inline void ViaCopy(Layer& t, F f) {
    if (t.w == 0 || t.h == 0) {
        return;
    }
    const Layer in = CopyOf(t);
    for (int y = 0; y < t.h; ++y) {
        for (int x = 0; x < t.w; ++x) {
            t.at(x, y) = f(in, x, y);
        }
    }
}

inline void EdgeDetect(Layer& t) {
    ViaCopy(t, [](const Layer& in, int x, int y) {
        int c[3];
        for (int k = 0; k < 3; ++k) {
            c[k] = (std::abs(Channel(Up(in, x, y), k) - Channel(Down(in, x, y), k)) +
                    std::abs(Channel(Left(in, x, y), k) - Channel(Right(in, x, y), k))) >>
                   1;
        }
        return Pack(c[0], c[1], c[2]);
    });
}

// Adds three differences between pixels on opposite sides to mid grey. The first two numbers of a
// row step to the bright side, the last two sideways along it. Row 3 thus takes the right column
// of the 3 by 3 block minus the left. A direction past the table leaves the steps at zero, so the
// image becomes plain 128 grey.
inline void Emboss(Layer& t, int direction) {
    static const int kDirs[8][4] = {{1, 1, 1, 0},  {0, 1, 1, 0},  {-1, 1, 1, 0}, {1, 0, 0, 1},
                                    {-1, 0, 0, 1}, {1, -1, 1, 0}, {0, -1, 1, 0}, {-1, -1, 1, 0}};
    int dx = 0, dy = 0, sx = 0, sy = 0;
    if (direction < 8) {
        dx = kDirs[direction][0];
        dy = kDirs[direction][1];
        sx = kDirs[direction][2];
        sy = kDirs[direction][3];
    }
    ViaCopy(t, [&](const Layer& in, int x, int y) {
        auto P = [&](int u, int v, int k) {
            return Channel(in.at((x + u) & (in.w - 1), (y + v) & (in.h - 1)), k);
        };
        int c[3];
        for (int k = 0; k < 3; ++k) {
            c[k] = Clamp255(128 + P(dx, dy, k) - P(-dx, -dy, k) + P(dx + sx, dy + sy, k) -
                            P(-dx + sx, -dy + sy, k) + P(dx - sx, dy - sy, k) -
                            P(-dx - sx, -dy - sy, k));
        }
        return Pack(c[0], c[1], c[2]);
    });
}

inline void Greyscale(Layer& t) {
    for (int i = 0; i < t.w * t.h; ++i) {
        const u32 p = t.px[i];
        const int g = (Red(p) + Green(p) + Blue(p)) / 3;
        t.px[i] = Pack(g, g, g);
    }
}

// The unused top byte is flipped as well; the channel readers mask it off.
inline void Invert(Layer& t) {
    for (int i = 0; i < t.w * t.h; ++i) {
        t.px[i] = ~t.px[i];
    }
}

// Clears the low bits, for bits from 0 to 8: 5 gives the mask 224 and keeps the top three bits, 8
// gives black.
inline void Posterize(Layer& t, int bits) {
    const int m = 256 - (1 << bits);
    PerChannel(t, [&](int v) { return v & m; });
}

inline void Sharpen(Layer& t, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        ViaCopy(t, [](const Layer& in, int x, int y) {
            int c[3];
            for (int k = 0; k < 3; ++k) {
                // Each neighbour is divided before the subtraction, which differs from dividing
                // their sum: four neighbours of 3 take away 0, not 3.
                c[k] = Clamp255(2 * Channel(in.at(x, y), k) - (Channel(Up(in, x, y), k) >> 2) -
                                (Channel(Left(in, x, y), k) >> 2) -
                                (Channel(Right(in, x, y), k) >> 2) -
                                (Channel(Down(in, x, y), k) >> 2));
            }
            return Pack(c[0], c[1], c[2]);
        });
    }
}

// The weights add up to 8, so a flat area keeps its value; elsewhere the shift rounds down.
inline void Blur(Layer& t, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        ViaCopy(t, [](const Layer& in, int x, int y) {
            int c[3];
            for (int k = 0; k < 3; ++k) {
                c[k] = (4 * Channel(in.at(x, y), k) + Channel(Up(in, x, y), k) +
                        Channel(Left(in, x, y), k) + Channel(Right(in, x, y), k) +
                        Channel(Down(in, x, y), k)) >>
                       3;
            }
            return Pack(c[0], c[1], c[2]);
        });
    }
}

// Averages n pixels along a line, so n must be at least 1. An even n reaches one further back than
// forward: 4 covers offsets -2 to 1.
inline void BlurLine(Layer& t, int n, bool horizontal) {
    ViaCopy(t, [&](const Layer& in, int x, int y) {
        int c[3] = {0, 0, 0};
        for (int j = 0; j < n; ++j) {
            const int off = j - (n >> 1);
            const u32 p =
                horizontal ? in.at((x + off) & (in.w - 1), y) : in.at(x, (y + off) & (in.h - 1));
            for (int k = 0; k < 3; ++k) {
                c[k] += Channel(p, k);
            }
        }
        return Pack(c[0] / n, c[1] / n, c[2] / n);
    });
}
inline void BlurHorizontal(Layer& t, int n) {
    BlurLine(t, n, true);
}
inline void BlurVertical(Layer& t, int n) {
    BlurLine(t, n, false);
}

// ---------------------------------------------------------------- combiners

template <typename F> inline void PerPixelPair(Layer& t, const Layer& s, F f) {
    for (int i = 0; i < s.w * s.h; ++i) {
        int c[3];
        for (int k = 0; k < 3; ++k) {
            c[k] = f(Channel(t.px[i], k), Channel(s.px[i], k));
        }
        t.px[i] = Pack(c[0], c[1], c[2]);
    }
}

inline void Add(Layer& t, const Layer& s) {
    PerPixelPair(t, s, [](int a, int b) { return std::min(255, a + b); });
}
inline void Subtract(Layer& t, const Layer& s) {
    PerPixelPair(t, s, [](int a, int b) { return std::max(0, a - b); });
}
inline void Multiply(Layer& t, const Layer& s) {
    PerPixelPair(t, s, [](int a, int b) { return (a * b) / 255; });
}
// Weight 0 keeps t and 255 gives s. With 51, 100 and 200 mix to (20400 + 10200) / 255 = 120.
inline void Blend(Layer& t, const Layer& s, int weight) {
    PerPixelPair(t, s, [&](int a, int b) { return (a * (255 - weight) + b * weight) / 255; });
}
// s decides: 128 leaves a as it is, brighter values push it towards 255 and darker ones scale it
// down, so 64 halves it.
inline void Overlay(Layer& t, const Layer& s) {
    PerPixelPair(t, s, [](int a, int b) {
        return b >= 128 ? a + ((2 * b - 256) * (255 - a)) / 254 : (b * a) >> 7;
    });
}

inline void Copy(Layer& t, const Layer& s) {
    t.w = s.w;
    t.h = s.h;
    for (int i = 0; i < s.w * s.h; ++i) {
        t.px[i] = s.px[i];
    }
}

// Averages t along a line whose direction comes from the brightness of s. s is indexed with t's
// width, so it should have t's size. steps is the divisor and must be at least 1.
inline void FlowBlur(Layer& t, const Layer& s, int steps) {
    if (t.w == 0 || t.h == 0) {
        return;
    }
    Layer out;
    out.w = t.w;
    out.h = t.h;
    for (int y = 0; y < t.h; ++y) {
        for (int x = 0; x < t.w; ++x) {
            const int i = y * t.w + x;
            const u32 sp = s.px[i];
            const int sum = Red(sp) + Green(sp) + Blue(sp);
            // The largest sum, 765, times this factor is about 6.28318, so black to white covers
            // one full turn.
            const float angle = float(sum) * 0.008213313f;
            const float dx = float(std::cos(double(angle)));
            const float dy = float(std::sin(double(angle)));
            float px = float(x);
            float py = float(y);
            int c[3] = {0, 0, 0};
            for (int n = 0; n < steps; ++n) {
                const u32 p = t.at(int(px) & (t.w - 1), int(py) & (t.h - 1));
                for (int k = 0; k < 3; ++k) {
                    c[k] += Channel(p, k);
                }
                px += dx;
                py += dy;
            }
            out.at(x, y) = Pack(c[0] / steps, c[1] / steps, c[2] / steps);
        }
    }
    for (int i = 0; i < t.w * t.h; ++i) {
        t.px[i] = out.px[i];
    }
}

// Treats the brightness of t as a height map and adds pixels of s, looked up at a place shifted by
// the slope. s may have another size and then tiles.
inline void BumpEnvironment(Layer& t, const Layer& s, int depth) {
    // Slopes come from this grey copy because the loop brightens t as it goes; the left and upper
    // neighbours would already be changed.
    Layer g;
    Copy(g, t);
    Greyscale(g);
    const int w = t.w;
    const int h = t.h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int gx = Blue(g.at((x - 1) & (w - 1), y)) - Blue(g.at((x + 1) & (w - 1), y));
            int gy = Blue(g.at(x, (y - 1) & (h - 1))) - Blue(g.at(x, (y + 1) & (h - 1)));
            // A depth of 4 uses the slope as it is, in pixels. The shift rounds down, so a slope
            // of -3 at depth 1 becomes -1.
            gx = (gx * depth) >> 2;
            gy = (gy * depth) >> 2;
            const u32 e = s.at((x + gx) & (s.w - 1), (y + gy) & (s.h - 1));
            const u32 p = t.at(x, y);
            t.at(x, y) = Pack(std::min(255, Red(p) + Red(e)), std::min(255, Green(p) + Green(e)),
                              std::min(255, Blue(p) + Blue(e)));
        }
    }
}

// Adds count copies of s to a black canvas at random places, wrapping at the edges and saturating
// at 255. Each copy takes two draws, first across, then down.
inline void Scatter(Random& rnd, Layer& t, const Layer& s, int w, int h, int seed, int count) {
    Layer canvas;
    canvas.w = w;
    canvas.h = h;
    rnd.Seed(u32(seed));
    for (int n = 0; n < count; ++n) {
        const int px = (rnd.Next() * (w - 1)) / 32767;
        const int py = (rnd.Next() * (h - 1)) / 32767;
        for (int v = 0; v < s.h; ++v) {
            for (int u = 0; u < s.w; ++u) {
                u32& c = canvas.at((px + u) & (w - 1), (py + v) & (h - 1));
                const u32 q = s.at(u, v);
                c = Pack(std::min(255, Red(c) + Red(q)), std::min(255, Green(c) + Green(q)),
                         std::min(255, Blue(c) + Blue(q)));
            }
        }
    }
    // t changes after the last stamp because it may be the same layer as s, whose size and pixels
    // must last until then.
    t.w = w;
    t.h = h;
    for (int i = 0; i < w * h; ++i) {
        t.px[i] = canvas.px[i];
    }
}

} // namespace texref
