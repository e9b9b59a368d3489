#include <algorithm>
#include <cmath>

#include "Pictures.h"

namespace {

float SmoothStep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A small deterministic hash for the sparkles: the same picture on every build and
// every machine, whatever the C library's random generator does.
unsigned Hash(unsigned x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

} // namespace

// The skin of the title part's glass cubes. The part adds it onto the picture, so dark is
// clear glass and light is what catches the eye: a glowing rim along the cube's edges,
// an inner frame, a diagonal sheen and a few sparkles.
Canvas PaintCubeMap(const std::string& sourcePath) {
    AssetSource source = ReadAssetFile(sourcePath);
    CheckKeywords(source, {"glass"});
    const AssetStatement& p = SingleStatement(source, "glass");
    int size = p.Integer("size");
    if (size < 16 || size > 512 || (size & (size - 1)) != 0)
        throw AssetError{p.where + ": size must be a power of two from 16 to 512"};
    Colour body = p.Rgb("body"), rim = p.Rgb("rim"), frame = p.Rgb("frame"), sheen = p.Rgb("sheen"),
           sparkle = p.Rgb("sparkle");
    float rimWidth = p.Number("rimWidth"), frameInset = p.Number("frameInset"),
          frameWidth = p.Number("frameWidth"), sheenWidth = p.Number("sheenWidth");
    int sparkles = p.Integer("sparkles", 0);
    CheckEveryValueRead(source);

    Canvas canvas(size, size);
    float half = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / half - 1, v = (y + 0.5f) / half - 1;     // -1 to 1
            float edge = (1 - std::max(std::fabs(u), std::fabs(v))) * half; // pixels to the rim
            float centre = std::sqrt(u * u + v * v) / std::sqrt(2.0f);
            Colour c = body;
            float bodyLight = 0.35f + 0.65f * centre; // glass thickens towards the edges
            c = {c.r * bodyLight, c.g * bodyLight, c.b * bodyLight};
            canvas.At(x, y) = c;
            canvas.Add(x, y, rim, std::exp(-edge / rimWidth));
            float frameDistance = std::fabs(edge - frameInset);
            canvas.Add(x, y, frame, 1 - SmoothStep(0, frameWidth, frameDistance));
            // The sheen: a soft band across the face from the top left, fading inwards.
            float band = std::fabs(u + v + 0.55f) * half;
            canvas.Add(x, y, sheen, (1 - SmoothStep(0, sheenWidth, band)) * (0.4f + 0.6f * centre));
            float band2 = std::fabs(u + v + 0.95f) * half;
            canvas.Add(x, y, sheen, (1 - SmoothStep(0, sheenWidth * 0.3f, band2)) * 0.5f);
        }
    for (int i = 0; i < sparkles; ++i) {
        unsigned h = Hash(static_cast<unsigned>(i) * 2654435761U + 12345U);
        int cx = static_cast<int>(h % static_cast<unsigned>(size));
        int cy = static_cast<int>((h >> 12) % static_cast<unsigned>(size));
        float strength = 0.4f + (h >> 24) / 255.0f * 0.6f;
        for (int d = -4; d <= 4; ++d) {
            float a = strength * std::exp(-std::fabs(static_cast<float>(d)) / 1.3f);
            canvas.Add(cx + d, cy, sparkle, a);
            if (d != 0)
                canvas.Add(cx, cy + d, sparkle, a);
        }
    }
    return canvas;
}
