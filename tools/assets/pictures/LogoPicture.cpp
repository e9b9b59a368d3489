/*
 * Paints the logo by taking the source's statements in order, each text or rule drawing onto the
 * same canvas. For a text, RenderLine decodes and lays out the characters into a coverage mask,
 * Blur spreads a copy of it for the glow, and PaintText adds that glow before laying the letters
 * over it. Letter ink outside the visible square is an error, while glow may spill over and is
 * blacked out at the end.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "GlyphRasterizer.h"
#include "Pictures.h"

namespace {

using Mask = std::vector<float>; // one coverage value per canvas pixel

// The text's characters: its UTF-8 decoded, so that a letter beyond ASCII is the letter
// the file shows; a byte that starts no character is refused.
std::vector<unsigned> Characters(const AssetStatement& line, const std::string& text) {
    std::vector<unsigned> codes;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length: 0xC3 shifted right by 5 is 6, so two bytes.
        // Continuation bytes and other leads give 0 and are refused below.
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        // Keeps the lead's payload bits; each following byte adds six. For 0xC3 0xA9 that is 3,
        // then 3 * 64 + 0x29 = 0xE9.
        unsigned code = lead & (0xFF >> (length + 1));
        // Tested before the loop reads on, so a character cut short by the end of the text is
        // never read past it.
        bool whole = length > 0 && i + length <= text.size();
        for (int k = 1; whole && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!whole) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", lead);
            throw AssetError{line.where + ": the text is not UTF-8 at its byte " + byte};
        }
        // The mask above is too narrow for a single byte (0x41 would become 1), so ASCII takes the
        // lead itself.
        codes.push_back(length == 1 ? lead : code);
        i += length;
    }
    return codes;
}

// Finds the n-th character's bytes for an error message by adding up the encoded lengths of the
// codes before it.
std::string CharacterName(const std::string& text, const std::vector<unsigned>& codes, size_t n) {
    size_t start = 0;
    for (size_t i = 0; i < n; ++i)
        start += codes[i] < 0x80 ? 1 : codes[i] < 0x800 ? 2 : codes[i] < 0x10000 ? 3 : 4;
    const size_t length = codes[n] < 0x80 ? 1 : codes[n] < 0x800 ? 2 : codes[n] < 0x10000 ? 3 : 4;
    char code[16];
    std::snprintf(code, sizeof code, " (U+%04X)", codes[n]);
    return "'" + text.substr(start, length) + "'" + code;
}

// Must advance just as the pen does in RenderLine, with tracking and kerning between letters but
// not after the last, or the line would sit off centre.
float TextWidth(const GlyphRasterizer& face, const std::vector<unsigned>& codes, float tracking) {
    float width = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        width += face.Render(codes[i]).advance;
        if (i + 1 < codes.size())
            width += tracking + face.Kerning(codes[i], codes[i + 1]);
    }
    return width;
}

// Coverage of one line of text with its baseline at row `baseline`, centred on centreX.
// Ink that would fall outside the visible square stops the build: the line would be
// cut off on screen.
Mask RenderLine(const AssetStatement& line, const std::string& fontDir, int width, int height,
                int visible, float centreX, int& inkTop, int& inkBottom) {
    if (line.words.size() != 1)
        throw AssetError{line.where + ": a text line takes one quoted text"};
    const std::string& text = line.words[0];
    const std::vector<unsigned> codes = Characters(line, text);
    float size = line.Number("size");
    GlyphRasterizer face(line.where, fontDir + "/" + line.Text("font"),
                         size * line.Number("condense", 1), size, line.Number("slant", 0));
    // A space needs no glyph: Render then returns an empty one with no advance.
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] != ' ' && !face.HasGlyph(codes[i]))
            throw AssetError{line.where + ": " + line.Text("font") + " has no glyph for " +
                             CharacterName(text, codes, i)};
    float tracking = line.Number("tracking", 0);
    // The line starts on a whole column: centre 128 and width 101 give floor(77.5 + 0.5) = 78.
    // After that the pen keeps its fractions and only each glyph's origin is rounded, so rounding
    // errors do not add up.
    float pen = std::floor(centreX - TextWidth(face, codes, tracking) / 2 + 0.5f);
    int baseline = line.Integer("y");
    Mask mask(static_cast<size_t>(width) * height, 0.0f);
    // inkTop and inkBottom cover the ink inside the canvas and set the gradient's ends. A line
    // without ink leaves them at height and 0.
    inkTop = height;
    inkBottom = 0;
    // These bounds also count ink beyond the canvas, so that the errors below can report the
    // line's full extent.
    int inkLeft = width, inkRight = -1, inkAbove = height, inkBelow = -1;
    for (size_t i = 0; i < codes.size(); ++i) {
        unsigned code = codes[i];
        GlyphBitmap glyph = face.Render(code);
        int originX = static_cast<int>(std::lround(pen));
        for (int gy = 0; gy < glyph.rows; ++gy) {
            int y = baseline - glyph.top + gy;
            for (int gx = 0; gx < glyph.width; ++gx) {
                int x = originX + glyph.left + gx;
                if (glyph.At(gx, gy) <= 0)
                    continue;
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                inkAbove = std::min(inkAbove, y);
                inkBelow = std::max(inkBelow, y);
                if (x < 0 || y < 0 || x >= width || y >= height)
                    continue;
                float& m = mask[y * width + x];
                // Neighbouring glyphs may overlap, so their coverage adds up, capped at full.
                m = std::min(1.0f, m + glyph.At(gx, gy));
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
        }
        pen += glyph.advance;
        if (i + 1 < codes.size())
            pen += tracking + face.Kerning(code, codes[i + 1]);
    }
    // inkRight is still -1 when nothing was inked, and such a line passes.
    if (inkRight >= 0 && (inkLeft < 0 || inkRight >= visible))
        throw AssetError{line.where + ": the text is " + std::to_string(inkRight - inkLeft + 1) +
                         " pixels wide from column " + std::to_string(inkLeft) +
                         "; the picture shows columns 0 to " + std::to_string(visible - 1)};
    if (inkBelow >= 0 && (inkAbove < 0 || inkBelow >= visible))
        throw AssetError{line.where + ": the text's ink runs from row " + std::to_string(inkAbove) +
                         " to " + std::to_string(inkBelow) + "; the picture shows rows 0 to " +
                         std::to_string(visible - 1)};
    return mask;
}

// Three box passes each way approximate a Gaussian of about the given radius.
Mask Blur(const Mask& in, int width, int height, int radius) {
    // Each pass blurs a across into b, then b down into a, so the next pass starts from the last
    // result. Ink spreads up to three times the radius, 9 pixels for a radius of 3.
    Mask a = in, b(in.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Clamping repeats the border pixel, so the window always has 2 * radius + 1
                // samples and an even area keeps its value up to the border.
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

// The glow goes on first: letters then cover it, and where the mask is full they show their own
// colour with no glow mixed in.
void PaintText(Canvas& canvas, const AssetStatement& line, const std::string& fontDir, int visible,
               float centreX) {
    int top = 0, bottom = 0;
    Mask mask =
        RenderLine(line, fontDir, canvas.Width(), canvas.Height(), visible, centreX, top, bottom);
    if (line.Has("glow")) {
        Mask glow = Blur(mask, canvas.Width(), canvas.Height(), line.Integer("glowRadius", 3));
        Colour glowColour = line.Rgb("glow");
        float strength = line.Number("glowStrength", 1.5f);
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                canvas.Add(x, y, glowColour, glow[y * canvas.Width() + x] * strength);
    }
    Colour topColour = line.Rgb("top"), bottomColour = line.Rgb("bottom", topColour);
    // At least 1, so that ink of a single row, or none, does not divide by zero. With ink from row
    // 40 to 60, row 45 gets t = 5 / 20 = 0.25.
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
        // Distance to the nearer end: for a rule from 20 to 220 with fade 20, column 30 is 10 away
        // and gets half the light.
        float edge = std::min(x - from, to - x);
        float amount = std::clamp(edge / fade, 0.0f, 1.0f);
        canvas.Add(x, y, colour, amount);
        // The rows above and below get a fainter share, which softens the line.
        canvas.Add(x, y - 1, colour, amount * 0.3f);
        canvas.Add(x, y + 1, colour, amount * 0.3f);
    }
}

} // namespace

Canvas PaintLogo(const std::string& sourcePath, const std::string& fontDir) {
    AssetSource source = ReadAssetFile(sourcePath);
    CheckKeywords(source, {"picture", "text", "rule"});
    const AssetStatement& picture = SingleStatement(source, "picture");
    int size = picture.Integer("size");
    int visible = picture.Integer("visible", size);
    if (size < 16 || size > 1024 || visible < 1 || visible > size)
        throw AssetError{picture.where + ": size must be 16 to 1024 and visible at most size"};
    Canvas canvas(size, size);
    // Text is centred in the visible square, not in the whole canvas.
    float centreX = visible / 2.0f;
    // File order matters: a later text covers what was painted before it, while glows and rules
    // add light on top.
    for (const AssetStatement& statement : source) {
        if (statement.keyword == "text")
            PaintText(canvas, statement, fontDir, visible, centreX);
        else if (statement.keyword == "rule")
            PaintRule(canvas, statement);
    }
    // Comes after the loop because painting is what reads the values of the text and rule lines.
    CheckEveryValueRead(source);
    // Glows reach past the visible square; what the tiles never show stays black.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (x >= visible || y >= visible)
                canvas.At(x, y) = Colour{};
    return canvas;
}
