#pragma once

#include <initializer_list>
#include <map>
#include <set>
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
// a data file built from a source with a typo must not quietly come out different. So a
// line of a kind the generator does not know, and a name=value pair it never reads, are
// mistakes too (CheckAssetSource).

struct Colour {
    float r = 0, g = 0, b = 0;
};

struct AssetStatement {
    std::string keyword;
    std::vector<std::string> words; // bare and quoted words, in order
    std::map<std::string, std::string> values;
    std::string where; // "file:line", for messages

    bool Has(const std::string& name) const { return values.count(name) != 0; }
    // The names of the pairs some getter has read.
    mutable std::set<std::string> read;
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

// The statements of one source file in file order, and the file's name for what is
// wrong with the file as a whole.
struct AssetSource : std::vector<AssetStatement> {
    std::string path;
};

// Parses the text; throws AssetError on unbalanced quotes or a malformed pair.
AssetSource ParseAssetText(const std::string& text, const std::string& fileName);
// Reads and parses a file; throws AssetError when it cannot be read.
AssetSource ReadAssetFile(const std::string& path);

// The statements with the given keyword, in file order.
std::vector<const AssetStatement*> StatementsNamed(const AssetSource& all,
                                                   const std::string& keyword);
// The only statement with the keyword; throws when there is none or more than one.
const AssetStatement& SingleStatement(const AssetSource& all, const std::string& keyword);

// Throws for the first line whose keyword is not one of these, and, once the generator
// has read what it needs, for the first name=value pair that nothing read.
void CheckKeywords(const AssetSource& all, std::initializer_list<const char*> keywords);
void CheckEveryValueRead(const AssetSource& all);

float ParseNumber(const std::string& text, const std::string& where);
Colour ParseColour(const std::string& text, const std::string& where);
