#pragma once

#include <memory>
#include <string>
#include <vector>

// Grey coverage of one glyph as FreeType renders it (anti-aliased, hinted), with the
// pen-relative placement of the bitmap.
struct GlyphBitmap {
    int width = 0;
    int rows = 0;
    int left = 0;                // from the pen to the bitmap's first column
    int top = 0;                 // from the baseline up to the bitmap's first row
    float advance = 0;           // pen advance in pixels
    std::vector<float> coverage; // rows x width, 0 to 1, first row at the top

    float At(int x, int y) const { return coverage[y * width + x]; }
};

// One face of one font file at one size. Throws AssetError, naming where (the source's
// "file:line") and the font file, when the file cannot be opened as a font or a size
// cannot be set.
class GlyphRasterizer {
public:
    // widthPx and heightPx are the nominal em size; a narrower width condenses the face.
    // slant shears the outlines (0 = upright, 0.2 = a light oblique).
    GlyphRasterizer(const std::string& where, const std::string& fontPath, float widthPx,
                    float heightPx, float slant = 0);
    ~GlyphRasterizer();
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    GlyphBitmap Render(unsigned code) const;
    bool HasGlyph(unsigned code) const;
    float Kerning(unsigned left, unsigned right) const; // pixels, 0 without a kerning table
    float Ascender() const;                             // pixels above the baseline

private:
    struct Library;
    std::unique_ptr<Library> lib_;
};
