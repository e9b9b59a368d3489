#pragma once

#include "base/IntTypes.h"

class Texture;
struct TgaImage;

// Single-line text over the picture: one glyph picture cut into a 16 x 16 grid of
// cells, each cell a display list that draws a 16 x 16 textured square and moves the
// pen 10 units right. Text is placed in a fixed 640 x 480 frame, origin bottom left.
//
// Each font keeps the base of the lists it made itself, so that a font whose picture
// failed to load prints nothing instead of borrowing lists it does not own, and each
// Kill releases exactly the lists that were made.
class BitmapFont {
public:
    static constexpr const char* kFontFile = "data/Font.fnt";
    static constexpr int kGlyphCount = 256;

    BitmapFont() = default;
    ~BitmapFont(); // frees the texture store and the picture; GL names stay (see Kill)
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    void Build() { Build(kFontFile); }
    // Loads the glyph picture and makes the lists. Without a usable picture (missing,
    // not a readable TGA, larger than a texture store) nothing is uploaded, no list is
    // made and the result is false; Print then draws nothing.
    bool Build(const char* path);

    // Draws text with its first glyph's lower-left corner at (x, y), scaled about that
    // point. set 0 draws codes 32..127 from cells 0..95, set 1 from cells 128..223;
    // larger sets print as set 1. Depth testing is on afterwards, whatever came before.
    void Print(double x, double y, float scale, const char* text, int set);

    void Kill(); // deletes the display lists (needs the GL context)

    bool Ready() const { return listBase != 0; }

    Texture* texture = nullptr;
    TgaImage* image = nullptr;
    u32 listBase = 0;

private:
    void CompileGlyphs();
};
