// Makes the bits of the text page texture: lays out the prose of a text file in
// the pixel font of a font file on a 256 x 256 one-bit page and writes the 8192
// bytes as a C++ initialiser list.
//
//   textpage FONT PROSE OUT
//
// The page is dark with light text: text pixels are 0-bits and the ground is
// 1-bits (the texture draws 1-bits black and 0-bits white). The most significant
// bit of each byte is leftmost. The rows are stored from the page's last row up
// to its first: the texture's first row is its t = 0 edge, which the DNA part's
// page squares put at the bottom, so stored top first the page would show upside
// down. Paragraphs are separated by blank lines in the prose and by an empty line
// on the page.

#include <cerrno>
#include <cstdio>
#include <cstring>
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

std::string At(const std::string& path, int line) {
    return path + ":" + std::to_string(line) + ": ";
}

// The character that starts at text[i], as the file holds it and as its code point
// ("'é' (U+00E9)"; a control character as "U+0001"), so that a letter the font lacks
// shows as that letter; a byte that starts no UTF-8 character is named as a byte.
std::string CharacterAt(const std::string& text, std::size_t i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    unsigned code = length == 1   ? lead
                    : length == 2 ? lead & 0x1F
                    : length == 3 ? lead & 0x0F
                                  : lead & 0x07;
    bool whole = length > 0 && i + length <= text.size();
    for (int k = 1; whole && k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        whole = (next & 0xC0) == 0x80;
        code = (code << 6) | (next & 0x3F);
    }
    char name[40];
    if (!whole) {
        std::snprintf(name, sizeof name, "the byte 0x%02X", lead);
        return name;
    }
    std::snprintf(name, sizeof name, "U+%04X", code);
    const bool printable = code >= 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0);
    return printable ? "'" + text.substr(i, length) + "' (" + name + ")" : std::string(name);
}

bool ReadFont(const std::string& path, std::map<char, Glyph>& font) {
    std::ifstream in(path);
    if (!in) {
        return Fail("cannot read " + path + ": " + std::strerror(errno));
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line.rfind("glyph ", 0) != 0) {
            return Fail(At(path, lineNumber) + "expected 'glyph C'");
        }
        const std::string name = line.substr(6);
        const char c = name == "space" ? ' ' : name.size() == 1 ? name[0] : '\0';
        if (c == '\0') {
            return Fail(At(path, lineNumber) + "bad glyph name '" + name +
                        "' (one character, or 'space')");
        }
        Glyph glyph;
        for (int r = 0; r < kGlyphRows; ++r) {
            if (!std::getline(in, line)) {
                return Fail(At(path, lineNumber) + "glyph '" + name +
                            "' has fewer than 6 rows before the end of the file");
            }
            ++lineNumber;
            if (r == 0) {
                glyph.width = int(line.size());
            }
            if (int(line.size()) != glyph.width || line.find_first_not_of(".#") != line.npos) {
                return Fail(At(path, lineNumber) + "glyph '" + name +
                            "' rows must be equally long, of '.' and '#'");
            }
            glyph.rows.push_back(line);
        }
        font[c] = glyph;
    }
    if (font.count(' ') == 0) {
        return Fail(path + ": no space glyph ('glyph space')");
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

// One word of the prose and the line of the file it stands on.
struct Word {
    std::string text;
    int line;
};

// Wraps the prose into page lines; an empty string stands for a paragraph gap.
bool LayOut(const std::map<char, Glyph>& font, const std::string& path,
            std::vector<std::string>& lines) {
    std::ifstream in(path);
    if (!in) {
        return Fail("cannot read " + path + ": " + std::strerror(errno));
    }
    std::vector<std::vector<Word>> paragraphs(1);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == line.npos) {
            if (!paragraphs.back().empty()) {
                paragraphs.emplace_back();
            }
            continue;
        }
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            paragraphs.back().push_back({word, lineNumber});
        }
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
        std::string current;
        int width = 0;
        for (const Word& word : paragraphs[p]) {
            for (std::size_t i = 0; i < word.text.size(); ++i) {
                if (font.count(word.text[i]) == 0) {
                    return Fail(At(path, word.line) + "the font has no glyph for " +
                                CharacterAt(word.text, i));
                }
            }
            const int w = WordWidth(font, word.text);
            if (w > room) {
                return Fail(At(path, word.line) + "the word '" + word.text + "' is " +
                            std::to_string(w) + " pixels wide; the page has room for " +
                            std::to_string(room));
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
            current += word.text;
            width += w;
            const int fit = (kSide - kMargin) / kLinePitch;
            if (int(lines.size()) + 1 > fit) {
                return Fail(At(path, word.line) + "the prose runs off the page here: " +
                            std::to_string(fit) + " lines fit it");
            }
        }
        if (!current.empty()) {
            lines.push_back(current);
        }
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
                        const int py = kSide - 1 - (top + r);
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
