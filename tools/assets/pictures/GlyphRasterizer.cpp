/*
 * Wraps one FreeType face, fixed at construction to a size and slant, and turns its glyphs into
 * float coverage. The constructor either leaves both FreeType handles open or throws, so the other
 * methods use the face without checking it. FreeType's fixed-point numbers are turned into pixels
 * here, and callers see only floats and whole pixels.
 */
#include "GlyphRasterizer.h"

#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "AssetSettings.h"

// Defined here so that the header needs no FreeType types; the destructor sits below it because
// unique_ptr must see the full type to delete it.
struct GlyphRasterizer::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

GlyphRasterizer::GlyphRasterizer(const std::string& where, const std::string& fontPath,
                                 float widthPx, float heightPx, float slant)
    : lib_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&lib_->library) != 0)
        throw AssetError{where + ": FreeType could not start"};
    if (FT_New_Face(lib_->library, fontPath.c_str(), 0, &lib_->face) != 0) {
        // The destructor does not run for a constructor that throws, so each failure path releases
        // by hand what was opened so far.
        FT_Done_FreeType(lib_->library);
        throw AssetError{where + ": " + fontPath + ": not a font file FreeType can open"};
    }
    // Sizes are in 64ths of a point, and at 72 dpi a point is a pixel: 12.5 pixels become 800.
    FT_F26Dot6 w = static_cast<FT_F26Dot6>(std::lround(widthPx * 64));
    FT_F26Dot6 h = static_cast<FT_F26Dot6>(std::lround(heightPx * 64));
    if (FT_Set_Char_Size(lib_->face, w, h, 72, 72) != 0) {
        FT_Done_Face(lib_->face);
        FT_Done_FreeType(lib_->library);
        throw AssetError{where + ": " + fontPath + ": the size cannot be set"};
    }
    if (slant != 0) {
        FT_Matrix shear;
        shear.xx = 0x10000;
        // 16.16 fixed point: a slant of 0.2 becomes 13107, moving a point 10 pixels above the
        // baseline 2 to the right.
        shear.xy = static_cast<FT_Fixed>(std::lround(slant * 0x10000));
        shear.yx = 0;
        shear.yy = 0x10000;
        FT_Set_Transform(lib_->face, &shear, nullptr);
    }
}

GlyphRasterizer::~GlyphRasterizer() {
    FT_Done_Face(lib_->face);
    FT_Done_FreeType(lib_->library);
}

GlyphBitmap GlyphRasterizer::Render(unsigned code) const {
    GlyphBitmap glyph;
    // A code the face has no glyph for stays empty rather than showing the missing-glyph box.
    FT_UInt index = FT_Get_Char_Index(lib_->face, code);
    if (index == 0 || FT_Load_Glyph(lib_->face, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(lib_->face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;
    // The slot belongs to the face and the next load overwrites it, so the pixels are copied out.
    FT_GlyphSlot slot = lib_->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
    for (int y = 0; y < glyph.rows; ++y)
        for (int x = 0; x < glyph.width; ++x)
            glyph.coverage[y * glyph.width + x] = bitmap.buffer[y * bitmap.pitch + x] / 255.0f;
    return glyph;
}

bool GlyphRasterizer::HasGlyph(unsigned code) const {
    return FT_Get_Char_Index(lib_->face, code) != 0;
}

float GlyphRasterizer::Kerning(unsigned left, unsigned right) const {
    if (!FT_HAS_KERNING(lib_->face))
        return 0;
    FT_Vector delta;
    FT_UInt a = FT_Get_Char_Index(lib_->face, left);
    FT_UInt b = FT_Get_Char_Index(lib_->face, right);
    if (FT_Get_Kerning(lib_->face, a, b, FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    return static_cast<float>(delta.x) / 64.0f;
}

float GlyphRasterizer::Ascender() const {
    return static_cast<float>(lib_->face->size->metrics.ascender) / 64.0f;
}
