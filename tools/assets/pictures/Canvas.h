#pragma once

#include <string>
#include <vector>

#include "AssetSettings.h"

// A picture being painted: floating-point RGB, row 0 at the top. The show's pictures
// carry no alpha (the parts blend with factors of the source colour), so neither does this.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Colour& At(int x, int y) { return pixels_[y * width_ + x]; }
    const Colour& At(int x, int y) const { return pixels_[y * width_ + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Lays colour over the pixel with the given coverage (0 to 1); outside pixels are ignored.
    void Cover(int x, int y, Colour colour, float coverage);
    // Adds colour times amount (light adds up); outside pixels are ignored.
    void Add(int x, int y, Colour colour, float amount);

    // Each channel rounded to a byte, packed 0xRRGGBB (alpha 0); swapRedBlue exchanges
    // red and blue for pictures that the show uploads without reordering the bytes.
    std::vector<unsigned> Packed(bool swapRedBlue) const;
    // Turns the picture over: the top row becomes the bottom row.
    void FlipVertically();

private:
    int width_;
    int height_;
    std::vector<Colour> pixels_;
};
