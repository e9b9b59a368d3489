/*
 * Turns the text of an asset source into statements and hands out their values with checks.
 * ReadAssetFile loads a file and passes it to ParseAssetText, which cuts each line with Tokenize
 * and sorts the tokens into a keyword, bare words and name=value pairs. Values stay text until a
 * typed getter parses them. The getters for pairs all go through Text, which records the name in
 * the statement's `read` set; CheckEveryValueRead reports the pairs missing from that set, so it
 * has to run after the generator has taken its values.
 */
#include "AssetSettings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

bool IsSpace(char c) {
    // The carriage return counts as space because files are read in binary: with Windows line ends
    // it would otherwise stick to the last token.
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits one line into tokens; a token that was quoted keeps its quotes so that
// "a=b" in quotes stays a word and never becomes a pair.
std::vector<std::string> Tokenize(const std::string& line, const std::string& where) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        // Tested only where a token begins, so the '#' in colour=#ff8000 reaches the inner loop
        // and is kept.
        if (line[i] == '#')
            break;
        std::string token;
        while (i < line.size() && !IsSpace(line[i])) {
            // Quotes may open in the middle of a token: name="a b" stays one token, blank
            // included.
            if (line[i] == '"') {
                size_t close = line.find('"', i + 1);
                if (close == std::string::npos)
                    throw AssetError{where + ": unbalanced quote"};
                token += '"';
                token += line.substr(i + 1, close - i - 1);
                token += '"';
                i = close + 1;
            } else {
                token += line[i++];
            }
        }
        tokens.push_back(token);
    }
    return tokens;
}

// Quotes cannot occur inside quoted text, so dropping every one removes just the delimiters
// Tokenize kept.
std::string Unquote(const std::string& token) {
    std::string out;
    for (char c : token)
        if (c != '"')
            out += c;
    return out;
}

} // namespace

float ParseNumber(const std::string& text, const std::string& where) {
    if (text.empty())
        throw AssetError{where + ": empty number"};
    // strtof sets errno on a range error but does not clear it on success; without this an earlier
    // ERANGE would reject a good number.
    errno = 0;
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    // `end` stops at the first character not used, so "12px" fails on the 'p'; "1e99" is used up
    // but out of range for a float.
    if (*end != '\0' || errno == ERANGE)
        throw AssetError{where + ": not a number: " + text};
    return value;
}

Colour ParseColour(const std::string& text, const std::string& where) {
    if (text.size() != 7 || text[0] != '#')
        throw AssetError{where + ": a colour is written #rrggbb, not " + text};
    char* end = nullptr;
    unsigned long packed = std::strtoul(text.c_str() + 1, &end, 16);
    if (*end != '\0')
        throw AssetError{where + ": not a colour: " + text};
    // #ff8000 gives 255/255 = 1, 128/255 = about 0.502 and 0.
    return {((packed >> 16) & 255) / 255.0f, ((packed >> 8) & 255) / 255.0f,
            (packed & 255) / 255.0f};
}

std::string AssetStatement::Text(const std::string& name) const {
    auto it = values.find(name);
    if (it == values.end())
        throw AssetError{where + ": " + keyword + " needs " + name + "="};
    // Marked only once the pair is found.
    read.insert(name);
    return it->second;
}

std::string AssetStatement::Text(const std::string& name, const std::string& fallback) const {
    return Has(name) ? Text(name) : fallback;
}

float AssetStatement::Number(const std::string& name) const {
    return ParseNumber(Text(name), where + " (" + name + ")");
}

// The fallback stands in for a missing pair only; one that is present but malformed still throws.
float AssetStatement::Number(const std::string& name, float fallback) const {
    return Has(name) ? Number(name) : fallback;
}

int AssetStatement::Integer(const std::string& name) const {
    float value = Number(name);
    // 2.5 is cut to 2, which no longer equals it, and so throws; 46 comes back unchanged.
    if (value != static_cast<float>(static_cast<int>(value)))
        throw AssetError{where + ": " + name + " must be a whole number"};
    return static_cast<int>(value);
}

int AssetStatement::Integer(const std::string& name, int fallback) const {
    return Has(name) ? Integer(name) : fallback;
}

Colour AssetStatement::Rgb(const std::string& name) const {
    return ParseColour(Text(name), where + " (" + name + ")");
}

Colour AssetStatement::Rgb(const std::string& name, Colour fallback) const {
    return Has(name) ? Rgb(name) : fallback;
}

// One word that is not a number throws for the whole line; no words give an empty list.
std::vector<float> AssetStatement::Numbers() const {
    std::vector<float> numbers;
    for (const std::string& word : words)
        numbers.push_back(ParseNumber(word, where));
    return numbers;
}

AssetSource ParseAssetText(const std::string& text, const std::string& fileName) {
    AssetSource statements;
    statements.path = fileName;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so `where` agrees with the line an
        // editor shows.
        ++number;
        std::string where = fileName + ":" + std::to_string(number);
        std::vector<std::string> tokens = Tokenize(line, where);
        if (tokens.empty())
            continue;
        AssetStatement statement;
        statement.keyword = Unquote(tokens[0]);
        statement.where = where;
        for (size_t i = 1; i < tokens.size(); ++i) {
            const std::string& token = tokens[i];
            size_t equals = token.find('=');
            // The kept quote decides here: "a=b" in quotes is a word, while a="b" starts with its
            // name and becomes a pair.
            if (token[0] == '"' || equals == std::string::npos) {
                statement.words.push_back(Unquote(token));
                continue;
            }
            if (equals == 0)
                throw AssetError{where + ": a value without a name: " + token};
            // Split at the first '=', so a=b=c gives the name a and the value b=c.
            std::string name = token.substr(0, equals);
            // A repeated name is an error, so neither value silently wins.
            if (statement.values.count(name))
                throw AssetError{where + ": " + name + " given twice"};
            statement.values[name] = Unquote(token.substr(equals + 1));
        }
        statements.push_back(std::move(statement));
    }
    return statements;
}

AssetSource ReadAssetFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw AssetError{path + ": cannot be read: " + std::strerror(errno)};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseAssetText(text.str(), path);
}

// The pointers lead into `all`, which must outlive them and must not grow or shrink meanwhile.
std::vector<const AssetStatement*> StatementsNamed(const AssetSource& all,
                                                   const std::string& keyword) {
    std::vector<const AssetStatement*> found;
    for (const AssetStatement& statement : all)
        if (statement.keyword == keyword)
            found.push_back(&statement);
    return found;
}

const AssetStatement& SingleStatement(const AssetSource& all, const std::string& keyword) {
    std::vector<const AssetStatement*> found = StatementsNamed(all, keyword);
    if (found.empty())
        throw AssetError{all.path + ": no '" + keyword + "' line"};
    // The message is placed at the second line and names the first, so both can be found.
    if (found.size() > 1)
        throw AssetError{found[1]->where + ": a second '" + keyword + "' line (the first is at " +
                         found[0]->where + ")"};
    return *found[0];
}

void CheckKeywords(const AssetSource& all, std::initializer_list<const char*> keywords) {
    for (const AssetStatement& statement : all) {
        bool known = false;
        std::string list;
        for (const char* keyword : keywords) {
            known = known || statement.keyword == keyword;
            // Collects the accepted keywords as it goes, for the message should none match.
            list += std::string(list.empty() ? "" : ", ") + keyword;
        }
        if (!known)
            throw AssetError{statement.where + ": unknown line '" + statement.keyword +
                             "' (the lines here are " + list + ")"};
    }
}

void CheckEveryValueRead(const AssetSource& all) {
    for (const AssetStatement& statement : all)
        for (const auto& [name, value] : statement.values)
            if (statement.read.count(name) == 0)
                throw AssetError{statement.where + ": " + statement.keyword + " has no setting " +
                                 name + "= (or none that counts with the others given)"};
}
