#pragma once

#include <map>
#include <string>
#include <vector>

// The readable sources of the show's data are small text files: one statement per
// line, a leading word saying what the line is, then bare words, "quoted text"
// and name=value pairs. A word starting with '#' starts a comment (a '#' inside a
// word, as in colour=#ff8000, does not).
//
//     text "Brevanti" font=DejaVuSerif-BoldItalic.ttf size=46 y=128 top=#fff2c0
//
// Every reader error names the file and line, and the generators stop on the first one:
// a data file built from a source with a typo must not quietly come out different.

struct Colour {
    float r = 0, g = 0, b = 0;
};

struct AssetStatement {
    std::string keyword;
    std::vector<std::string> words; // bare and quoted words, in order
    std::map<std::string, std::string> values;
    std::string where; // "file:line", for messages

    bool Has(const std::string& name) const { return values.count(name) != 0; }
    // Each getter throws AssetError when the value is missing (and no fallback is
    // given) or does not parse completely.
    std::string Text(const std::string& name) const;
    std::string Text(const std::string& name, const std::string& fallback) const;
    float Number(const std::string& name) const;
    float Number(const std::string& name, float fallback) const;
    int Integer(const std::string& name) const;
    int Integer(const std::string& name, int fallback) const;
    Colour Rgb(const std::string& name) const; // #rrggbb
    Colour Rgb(const std::string& name, Colour fallback) const;
    // Numbers in the bare words, all of them.
    std::vector<float> Numbers() const;
};

struct AssetError {
    std::string message;
};

// Parses the text; throws AssetError on unbalanced quotes or a malformed pair.
std::vector<AssetStatement> ParseAssetText(const std::string& text, const std::string& fileName);
// Reads and parses a file; throws AssetError when it cannot be read.
std::vector<AssetStatement> ReadAssetFile(const std::string& path);

// The statements with the given keyword, in file order.
std::vector<const AssetStatement*> StatementsNamed(const std::vector<AssetStatement>& all,
                                                   const std::string& keyword);
// The only statement with the keyword; throws when there is none or more than one.
const AssetStatement& SingleStatement(const std::vector<AssetStatement>& all,
                                      const std::string& keyword);

float ParseNumber(const std::string& text, const std::string& where);
Colour ParseColour(const std::string& text, const std::string& where);
