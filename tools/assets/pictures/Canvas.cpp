/*
 * Blends colours into float pixels with nothing holding the sums down, so stacked light may pass 1
 * until Packed clamps each channel on its way to bytes.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

void Canvas::Cover(int x, int y, Colour colour, float coverage) {
    if (!Inside(x, y) || coverage <= 0)
        return;
    // Above 1 the mix would overshoot colour; at exactly 1 the old pixel is replaced.
    coverage = std::min(coverage, 1.0f);
    Colour& p = At(x, y);
    p.r += (colour.r - p.r) * coverage;
    p.g += (colour.g - p.g) * coverage;
    p.b += (colour.b - p.b) * coverage;
}

void Canvas::Add(int x, int y, Colour colour, float amount) {
    if (!Inside(x, y) || amount <= 0)
        return;
    Colour& p = At(x, y);
    p.r += colour.r * amount;
    p.g += colour.g * amount;
    p.b += colour.b * amount;
}

namespace {
unsigned ToByte(float v) {
    // Adding a half before the floor rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
    float scaled = std::floor(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    return static_cast<unsigned>(scaled);
}
} // namespace

std::vector<unsigned> Canvas::Packed(bool swapRedBlue) const {
    std::vector<unsigned> out(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) {
        unsigned r = ToByte(pixels_[i].r), g = ToByte(pixels_[i].g), b = ToByte(pixels_[i].b);
        if (swapRedBlue)
            std::swap(r, b);
        out[i] = (r << 16) | (g << 8) | b;
    }
    return out;
}

void Canvas::FlipVertically() {
    // Stops at half the height, since going on would swap the rows back; an odd height leaves its
    // middle row in place.
    for (int y = 0; y < height_ / 2; ++y) {
        std::swap_ranges(pixels_.begin() + std::ptrdiff_t(y) * width_,
                         pixels_.begin() + std::ptrdiff_t(y + 1) * width_,
                         pixels_.begin() + std::ptrdiff_t(height_ - 1 - y) * width_);
    }
}
