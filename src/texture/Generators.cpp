#include "texture/Generators.h"

#include <cmath>
#include <limits>
#include <vector>

#include "texture/PixelMath.h"
#include "texture/Random.h"
#include "texture/RowTrig.h"

namespace texop {
namespace {

void SizeLayer(TextureLayer& target, int width, int height) {
    target.width = width;
    target.height = height;
}

// The midpoint displacement of one grid point: the average of its known
// neighbours moved by a random amount that shrinks with the spacing.
float Displace(float average, float roughnessQuarter, float scale) {
    const int draw = rng::rand();
    const double moved = average + double(16383 - draw) * roughnessQuarter * scale / 16383.0;
    float value = float(moved);
    if (value >= 1.0f) {
        value = 0.99999f;
    } else if (value < 0.0f) {
        value = 0.0f;
    }
    return value;
}

} // namespace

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
}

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

u32 GradientColor(const ColorGradient& gradient, float value) {
    return PreparedGradient(gradient).At(value);
}

void PlasmaSubdivide(float* g, int W, int H, int sx, int sy, u8 roughness) {
    // Each level halves the spacing; the depth is bounded by log2 of the tile.
    for (;;) {
        const int hx = sx / 2;
        const int hy = sy / 2;
        const float R = float(roughness) / 4.0f;
        auto at = [&](int y, int x) -> float& { return g[y * W + x]; };

        if (sx > 1) {
            const float s = float(sx) / float(W);
            for (int y = 0; y < H; y += sy) {
                for (int x = hx; x < W; x += sx) {
                    const float avg = (at(y, x - hx) + at(y, (x + hx) & (W - 1))) / 2.0f;
                    at(y, x) = Displace(avg, R, s);
                }
            }
        }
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
            row[x] = lowerX == lowerY ? colourA : colourB;
        }
    }
}

void Plasma(TextureLayer& target, const ColorGradient& gradient, int width, int height,
            u8 tilesAcross, u8 tilesDown, u8 roughness, u8 seed) {
    const PreparedGradient ramp(gradient);
    const int tw = width / tilesAcross;
    const int th = height / tilesDown;
    std::vector<float> grid(std::size_t(tw) * std::size_t(th));
    rng::srand(seed);
    grid[0] = float(rng::rand()) / 32767.0f;
    PlasmaSubdivide(grid.data(), tw, th, tw, th, roughness);
    SizeLayer(target, width, height);
    for (int y = 0; y < height; ++y) {
        const float* gridRow = grid.data() + std::ptrdiff_t(y & (th - 1)) * tw;
        u32* row = target.pixels + std::ptrdiff_t(y) * width;
        for (int x = 0; x < width; ++x) {
            row[x] = ramp.At(gridRow[x & (tw - 1)]);
        }
    }
}

void RadialGradient(TextureLayer& target, const ColorGradient& gradient, int width, int height,
                    u8 scale) {
    const PreparedGradient ramp(gradient);
    SizeLayer(target, width, height);
    const float cx = float(width) / 2.0f;
    const float cy = float(height) / 2.0f;
    const float norm = cx * cy;
    for (int y = 0; y < height; ++y) {
        const float dy = float(y) - cy;
        u32* row = target.pixels + std::ptrdiff_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const float dx = float(x) - cx;
            const float d = (dx * dx + dy * dy) / norm;
            float t;
            if (scale == 0) {
                // A disc of radius 0: only the centre point lies inside it.
                t = d > 0.0f ? 0.99999f : 0.0f;
            } else {
                t = (128.0f / float(scale)) * d;
            }
            if (t >= 0.99999f) {
                t = 0.99999f;
            }
            row[x] = ramp.At(t);
        }
    }
}

void Noise(TextureLayer& target, const ColorGradient& gradient, int width, int height, u8 seed) {
    const PreparedGradient ramp(gradient);
    rng::srand(seed);
    SizeLayer(target, width, height);
    const int count = width * height;
    for (int i = 0; i < count; ++i) {
        target.pixels[i] = ramp.At(float(rng::rand()) / 32767.0f);
    }
}

void Bitmap(TextureLayer& target, u32 colourSet, u32 colourClear, int width, int height,
            const u8* bits) {
    SizeLayer(target, width, height);
    const int rowBytes = width / 8;
    for (int y = 0; y < height; ++y) {
        const u8* rowBits = bits + std::ptrdiff_t(y) * width / 8;
        u32* row = target.pixels + std::ptrdiff_t(y) * width;
        for (int i = 0; i < rowBytes; ++i) {
            const u8 byte = rowBits[i];
            for (int j = 0; j < 8; ++j) {
                row[8 * i + j] = (byte >> (7 - j) & 1) != 0 ? colourSet : colourClear;
            }
        }
    }
}

void SinePlasma(TextureLayer& target, const ColorGradient& gradient, int width, int height,
                u8 freqAcross, u8 freqDown, u8 p1, u8 p2, u8 p3, u8 p4, u8 p5, u8 p6) {
    const PreparedGradient ramp(gradient);
    SizeLayer(target, width, height);
    const double twoPi = 2.0 * double(kPi);
    const double bendU = p1 / 64.0;
    const double bendV = p3 / 64.0;
    const double weightU = p2 / 64.0;
    const double weightV = p4 / 64.0;
    const double phaseU = twoPi * p5 / 256.0;
    const double phaseV = twoPi * p6 / 256.0;
    // sin X depends on the column only and sin Y on the row only.
    const std::size_t columns = std::size_t(width);
    std::vector<double> columnAngle(columns), columnSine(columns);
    for (int x = 0; x < width; ++x) {
        columnAngle[x] = twoPi * double(freqAcross * x) / width;
        columnSine[x] = std::sin(columnAngle[x]);
    }
    std::vector<double> argU(columns), argV(columns), U(columns), V(columns);
    for (int y = 0; y < height; ++y) {
        const double Y = twoPi * double(freqDown * y) / height;
        const double sinY = std::sin(Y);
        const float bentV = float(bendV * sinY);
        for (int x = 0; x < width; ++x) {
            const float bentU = float(bendU * columnSine[x]);
            argU[x] = Y + double(bentU) + phaseU;
            argV[x] = columnAngle[x] + double(bentV) + phaseV;
        }
        SinRow(argU.data(), U.data(), width);
        SinRow(argV.data(), V.data(), width);
        u32* row = target.pixels + std::ptrdiff_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const float weightedU = float(weightU * U[x]);
            const float t = float(weightV * V[x] + double(weightedU));
            row[x] = ramp.At(t);
        }
    }
}

} // namespace texop
