#include <algorithm>
#include <cmath>

#include "GlyphRasterizer.h"
#include "Pictures.h"

namespace {

Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The font draws every glyph as a 16 x 16 square and moves the pen 10 units, so ink
// beyond the first `ink` columns of a cell would run into the next letter. The cell's
// outer rows and its first column stay clear too: the texture's filtering blends a
// cell's border texels into the edges of its neighbours' squares.
struct CellLayout {
    int ink = 10;
    int pen = 0;       // column of the pen inside the cell
    int baseline = 12; // row of the baseline inside the cell
};

void PaintSet(Canvas& canvas, const AssetStatement& set, const CellLayout& layout,
              const std::string& fontDir) {
    int index = set.Integer("index");
    if (index != 0 && index != 1)
        throw AssetError{set.where + ": the font has sets 0 and 1 only"};
    GlyphRasterizer face(set.where, fontDir + "/" + set.Text("font"), set.Number("width"),
                         set.Number("height"), set.Number("slant", 0));
    Colour top = set.Rgb("top"), bottom = set.Rgb("bottom");
    // The gradient runs from the cap line to the lowest descender of the cell.
    float gradientTop = layout.baseline - set.Number("height") * 0.73f;
    float gradientBottom = kFontCellSize - 1;

    for (int code = 32; code <= 127; ++code) {
        int cell = FontCell(index, code);
        int cellX = (cell % kFontCells) * kFontCellSize;
        int cellY = (cell / kFontCells) * kFontCellSize;
        GlyphBitmap glyph = face.Render(static_cast<unsigned>(code));
        for (int gy = 0; gy < glyph.rows; ++gy) {
            int y = layout.baseline - glyph.top + gy;
            if (y < 1 || y >= kFontCellSize - 1)
                continue;
            float t = std::clamp((y - gradientTop) / (gradientBottom - gradientTop), 0.0f, 1.0f);
            Colour ink = Mix(top, bottom, t);
            for (int gx = 0; gx < glyph.width; ++gx) {
                int x = layout.pen + glyph.left + gx;
                if (x < 1 || x >= layout.ink)
                    continue;
                canvas.Cover(cellX + x, cellY + y, ink, glyph.At(gx, gy));
            }
        }
    }
}

} // namespace

Canvas PaintFont(const std::string& sourcePath, const std::string& fontDir) {
    AssetSource source = ReadAssetFile(sourcePath);
    CheckKeywords(source, {"cells", "set"});
    const AssetStatement& cells = SingleStatement(source, "cells");
    CellLayout layout;
    layout.ink = cells.Integer("ink");
    layout.pen = cells.Integer("pen");
    layout.baseline = cells.Integer("baseline");
    if (layout.ink < 2 || layout.ink > 11 || layout.pen < 0 || layout.pen >= layout.ink ||
        layout.baseline < 1 || layout.baseline >= kFontCellSize)
        throw AssetError{cells.where + ": glyphs must stay inside the first 11 columns of a cell"};

    Canvas canvas(kFontCells * kFontCellSize, kFontCells * kFontCellSize);
    std::vector<const AssetStatement*> sets = StatementsNamed(source, "set");
    if (sets.empty())
        throw AssetError{sourcePath + ": no 'set' line"};
    for (const AssetStatement* set : sets)
        PaintSet(canvas, *set, layout, fontDir);
    CheckEveryValueRead(source);
    return canvas;
}
