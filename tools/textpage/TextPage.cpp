// Makes the bits of the text page texture: lays out the prose of a text file in
// the pixel font of a font file on a 256 x 256 one-bit page and writes the 8192
// bytes as a C++ initialiser list.
//
//   textpage FONT PROSE OUT
//
// The page is dark with light text: text pixels are 0-bits and the ground is
// 1-bits (the texture draws 1-bits black and 0-bits white). Rows run top to
// bottom, the most significant bit of each byte leftmost. Paragraphs are
// separated by blank lines in the prose and by an empty line on the page.

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "atomic_file/AtomicFile.h"

namespace {

constexpr int kSide = 256;
constexpr int kGlyphRows = 6;
constexpr int kLinePitch = 7;
constexpr int kMargin = 1;
constexpr int kLetterGap = 1;

struct Glyph {
    int width = 0;
    std::vector<std::string> rows;
};

bool Fail(const std::string& message) {
    std::fprintf(stderr, "textpage: %s\n", message.c_str());
    return false;
}

bool ReadFont(const std::string& path, std::map<char, Glyph>& font) {
    std::ifstream in(path);
    if (!in) {
        return Fail("cannot read " + path);
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line.rfind("glyph ", 0) != 0) {
            return Fail(path + ":" + std::to_string(lineNumber) + ": expected 'glyph C'");
        }
        const std::string name = line.substr(6);
        const char c = name == "space" ? ' ' : name.size() == 1 ? name[0] : '\0';
        if (c == '\0') {
            return Fail(path + ":" + std::to_string(lineNumber) + ": bad glyph name '" + name +
                        "'");
        }
        Glyph glyph;
        for (int r = 0; r < kGlyphRows; ++r) {
            if (!std::getline(in, line)) {
                return Fail(path + ": glyph '" + name + "' has fewer than 6 rows");
            }
            ++lineNumber;
            if (r == 0) {
                glyph.width = int(line.size());
            }
            if (int(line.size()) != glyph.width || line.find_first_not_of(".#") != line.npos) {
                return Fail(path + ":" + std::to_string(lineNumber) + ": glyph '" + name +
                            "' rows must be equally long, of '.' and '#'");
            }
            glyph.rows.push_back(line);
        }
        font[c] = glyph;
    }
    if (font.count(' ') == 0) {
        return Fail(path + ": no space glyph");
    }
    return true;
}

int WordWidth(const std::map<char, Glyph>& font, const std::string& word) {
    int width = 0;
    for (char c : word) {
        width += font.at(c).width + kLetterGap;
    }
    return width;
}

// Wraps the prose into page lines; an empty string stands for a paragraph gap.
bool LayOut(const std::map<char, Glyph>& font, const std::string& path,
            std::vector<std::string>& lines) {
    std::ifstream in(path);
    if (!in) {
        return Fail("cannot read " + path);
    }
    std::vector<std::string> paragraphs(1);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == line.npos) {
            if (!paragraphs.back().empty()) {
                paragraphs.emplace_back();
            }
            continue;
        }
        paragraphs.back() += (paragraphs.back().empty() ? "" : " ") + line;
    }
    if (paragraphs.back().empty()) {
        paragraphs.pop_back();
    }
    const int room = kSide - 2 * kMargin;
    const int spaceWidth = font.at(' ').width + kLetterGap;
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        if (p > 0) {
            lines.emplace_back();
        }
        std::istringstream words(paragraphs[p]);
        std::string word, current;
        int width = 0;
        while (words >> word) {
            for (char c : word) {
                if (font.count(c) == 0) {
                    return Fail(std::string("the font has no glyph for '") + c + "'");
                }
            }
            const int w = WordWidth(font, word);
            if (w > room) {
                return Fail("the word '" + word + "' is wider than the page");
            }
            if (!current.empty() && width + spaceWidth + w - kLetterGap > room) {
                lines.push_back(current);
                current.clear();
                width = 0;
            }
            if (!current.empty()) {
                current += ' ';
                width += spaceWidth;
            }
            current += word;
            width += w;
        }
        if (!current.empty()) {
            lines.push_back(current);
        }
    }
    if (kMargin + int(lines.size()) * kLinePitch > kSide) {
        return Fail("the prose needs " + std::to_string(lines.size()) + " lines; " +
                    std::to_string((kSide - kMargin) / kLinePitch) + " fit the page");
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: textpage FONT PROSE OUT\n");
        return 2;
    }
    if (IsSameFile(argv[1], argv[3]) || IsSameFile(argv[2], argv[3])) {
        std::fprintf(stderr, "textpage: %s is one of the inputs; write to another file\n", argv[3]);
        return 1;
    }
    std::map<char, Glyph> font;
    std::vector<std::string> lines;
    if (!ReadFont(argv[1], font) || !LayOut(font, argv[2], lines)) {
        return 1;
    }
    // 1 = ground; text pixels clear their bit.
    std::vector<unsigned char> bits(kSide * kSide / 8, 0xFF);
    int textPixels = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int top = kMargin + int(n) * kLinePitch;
        int left = kMargin;
        for (char c : lines[n]) {
            const Glyph& glyph = font.at(c);
            for (int r = 0; r < kGlyphRows; ++r) {
                for (int x = 0; x < glyph.width; ++x) {
                    if (glyph.rows[r][x] == '#') {
                        const int px = left + x;
                        const int py = top + r;
                        bits[(py * kSide + px) / 8] &= ~(0x80 >> (px % 8));
                        ++textPixels;
                    }
                }
            }
            left += glyph.width + kLetterGap;
        }
    }
    std::ostringstream out;
    out << "// Made by tools/textpage from assets/textpage/: " << lines.size() << " lines, "
        << kSide * kSide - textPixels << " of " << kSide * kSide << " bits set.\n";
    char hex[8];
    for (std::size_t i = 0; i < bits.size(); ++i) {
        std::snprintf(hex, sizeof hex, "0x%02X,", bits[i]);
        out << hex << ((i % 16 == 15) ? "\n" : " ");
    }
    const std::string text = out.str();
    std::string problem;
    if (!WriteFileAtomically(
            argv[3],
            [&](std::FILE* file) {
                return std::fwrite(text.data(), 1, text.size(), file) == text.size();
            },
            &problem)) {
        std::fprintf(stderr, "textpage: cannot write %s: %s\n", argv[3], problem.c_str());
        return 1;
    }
    return 0;
}
