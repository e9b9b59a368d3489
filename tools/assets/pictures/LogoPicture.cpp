#include <algorithm>
#include <cmath>

#include "GlyphRasterizer.h"
#include "Pictures.h"

namespace {

using Mask = std::vector<float>; // one coverage value per canvas pixel

float TextWidth(const GlyphRasterizer& face, const std::string& text, float tracking) {
    float width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        width += face.Render(static_cast<unsigned char>(text[i])).advance;
        if (i + 1 < text.size())
            width += tracking + face.Kerning(static_cast<unsigned char>(text[i]),
                                             static_cast<unsigned char>(text[i + 1]));
    }
    return width;
}

// Coverage of one line of text with its baseline at row `baseline`, centred on centreX.
Mask RenderLine(const AssetStatement& line, const std::string& fontDir, int width, int height,
                float centreX, int& inkTop, int& inkBottom) {
    if (line.words.size() != 1)
        throw AssetError{line.where + ": a text line takes one quoted text"};
    const std::string& text = line.words[0];
    float size = line.Number("size");
    GlyphRasterizer face(fontDir + "/" + line.Text("font"), size * line.Number("condense", 1), size,
                         line.Number("slant", 0));
    float tracking = line.Number("tracking", 0);
    float pen = std::floor(centreX - TextWidth(face, text, tracking) / 2 + 0.5f);
    int baseline = line.Integer("y");
    Mask mask(static_cast<size_t>(width) * height, 0.0f);
    inkTop = height;
    inkBottom = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned code = static_cast<unsigned char>(text[i]);
        GlyphBitmap glyph = face.Render(code);
        int originX = static_cast<int>(std::lround(pen));
        for (int gy = 0; gy < glyph.rows; ++gy) {
            int y = baseline - glyph.top + gy;
            for (int gx = 0; gx < glyph.width; ++gx) {
                int x = originX + glyph.left + gx;
                if (x < 0 || y < 0 || x >= width || y >= height || glyph.At(gx, gy) <= 0)
                    continue;
                float& m = mask[y * width + x];
                m = std::min(1.0f, m + glyph.At(gx, gy));
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
        }
        pen += glyph.advance;
        if (i + 1 < text.size())
            pen += tracking + face.Kerning(code, static_cast<unsigned char>(text[i + 1]));
    }
    return mask;
}

// Three box passes each way approximate a Gaussian of about the given radius.
Mask Blur(const Mask& in, int width, int height, int radius) {
    Mask a = in, b(in.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += a[y * width + std::clamp(x + k, 0, width - 1)];
                b[y * width + x] = sum / (2 * radius + 1);
            }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += b[std::clamp(y + k, 0, height - 1) * width + x];
                a[y * width + x] = sum / (2 * radius + 1);
            }
    }
    return a;
}

Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void PaintText(Canvas& canvas, const AssetStatement& line, const std::string& fontDir,
               float centreX) {
    int top = 0, bottom = 0;
    Mask mask = RenderLine(line, fontDir, canvas.Width(), canvas.Height(), centreX, top, bottom);
    if (line.Has("glow")) {
        Mask glow = Blur(mask, canvas.Width(), canvas.Height(), line.Integer("glowRadius", 3));
        Colour glowColour = line.Rgb("glow");
        float strength = line.Number("glowStrength", 1.5f);
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                canvas.Add(x, y, glowColour, glow[y * canvas.Width() + x] * strength);
    }
    Colour topColour = line.Rgb("top"), bottomColour = line.Rgb("bottom", topColour);
    float span = std::max(1, bottom - top);
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            float m = mask[y * canvas.Width() + x];
            float t = std::clamp((y - top) / span, 0.0f, 1.0f);
            canvas.Cover(x, y, Mix(topColour, bottomColour, t), m);
        }
}

// A thin horizontal rule that fades out towards both ends.
void PaintRule(Canvas& canvas, const AssetStatement& rule) {
    int y = rule.Integer("y");
    float from = rule.Number("from"), to = rule.Number("to");
    Colour colour = rule.Rgb("colour");
    float fade = rule.Number("fade", 20);
    for (int x = static_cast<int>(from); x <= static_cast<int>(to); ++x) {
        float edge = std::min(x - from, to - x);
        float amount = std::clamp(edge / fade, 0.0f, 1.0f);
        canvas.Add(x, y, colour, amount);
        canvas.Add(x, y - 1, colour, amount * 0.3f);
        canvas.Add(x, y + 1, colour, amount * 0.3f);
    }
}

} // namespace

Canvas PaintLogo(const std::string& sourcePath, const std::string& fontDir) {
    std::vector<AssetStatement> source = ReadAssetFile(sourcePath);
    const AssetStatement& picture = SingleStatement(source, "picture");
    int size = picture.Integer("size");
    int visible = picture.Integer("visible", size);
    if (size < 16 || size > 1024 || visible < 1 || visible > size)
        throw AssetError{picture.where + ": size must be 16 to 1024 and visible at most size"};
    Canvas canvas(size, size);
    float centreX = visible / 2.0f;
    for (const AssetStatement& statement : source) {
        if (statement.keyword == "text")
            PaintText(canvas, statement, fontDir, centreX);
        else if (statement.keyword == "rule")
            PaintRule(canvas, statement);
        else if (statement.keyword != "picture")
            throw AssetError{statement.where + ": unknown line '" + statement.keyword + "'"};
    }
    // Glows reach past the visible square; what the tiles never show stays black.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (x >= visible || y >= visible)
                canvas.At(x, y) = Colour{};
    return canvas;
}
