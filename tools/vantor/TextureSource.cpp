/*
 * Turns a stored name, a file or hex digits into one vector of script bytes. LoadScript picks the
 * reader by the source's kind, and the paths that succeed meet again at its check for a whole
 * length word. Whether the script is as long as that word says is left to the caller.
 */
#include "TextureSource.h"

#include <cstdio>

#include "base/RegularFile.h"
#include "texture/StoredScripts.h"

namespace {

// Far more than any script can use (the largest operation is a 512 x 512 bitmap).
constexpr long kMaxScriptFileBytes = 64L << 20;

// Returns 0..15, or -1 for a character that is no hex digit, a value no digit can give.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool ReadFile(const std::string& path, std::vector<u8>& bytes, std::string& problem) {
    const char* why = nullptr;
    std::FILE* file = OpenRegularFile(path.c_str(), &why);
    if (file == nullptr) {
        // The message is built from why, so this relies on OpenRegularFile setting it whenever it
        // returns null.
        problem = "cannot open '" + path + "', which " + why;
        return false;
    }
    bytes.clear();
    u8 buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Tested before the block is added, so the vector never grows past the limit; a file of
        // exactly 64 MiB still passes.
        if (long(bytes.size() + got) > kMaxScriptFileBytes) {
            std::fclose(file);
            problem = "'" + path + "' is larger than 64 MiB, too large for a script";
            return false;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    // fread returns 0 both at the end and on an error. ferror tells them apart and has to be asked
    // before fclose ends the stream.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        problem = "cannot read '" + path + "'";
        return false;
    }
    return true;
}

} // namespace

bool ParseHexBytes(const std::string& text, std::vector<u8>& bytes, std::string& problem) {
    bytes.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == ',' || c == '\t' || c == '\n') {
            ++i;
            continue;
        }
        // Must come before the digits are read, or the 0 would be taken as a high digit and the x
        // refused.
        if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            i += 2;
            continue;
        }
        const int high = HexValue(c);
        if (high < 0) {
            problem = std::string("--hex: '") + c + "' at character " + std::to_string(i + 1) +
                      " is not a hex digit";
            return false;
        }
        // At the end of the text low is -1 as well, so "1F 2" fails with "character 4 starts a
        // byte of one digit", while "1G" names the G at character 2.
        const int low = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        if (low < 0 && i + 1 < text.size() && text[i + 1] != ' ' && text[i + 1] != ',') {
            problem = std::string("--hex: '") + text[i + 1] + "' at character " +
                      std::to_string(i + 2) + " is not a hex digit";
            return false;
        }
        if (low < 0) {
            problem = "--hex: character " + std::to_string(i + 1) + " starts a byte of one digit";
            return false;
        }
        // "1F" gives 1 << 4 | 15 = 31. No separator is needed: "1F2A" gives 31 and 42.
        bytes.push_back(u8(high << 4 | low));
        i += 2;
    }
    return true;
}

bool LoadScript(const ScriptSource& source, std::vector<u8>& bytes, std::string& problem) {
    switch (source.kind) {
    case ScriptSource::Stored: {
        const StoredScript* stored = FindStoredScript(source.value.c_str());
        if (stored == nullptr) {
            problem = "no stored script is called '" + source.value + "' (see vantor texture list)";
            return false;
        }
        bytes.assign(stored->bytes, stored->bytes + stored->size);
        break;
    }
    case ScriptSource::File:
        if (!ReadFile(source.value, bytes, problem)) {
            return false;
        }
        break;
    case ScriptSource::Hex:
        if (!ParseHexBytes(source.value, bytes, problem)) {
            return false;
        }
        break;
    case ScriptSource::None:
        problem = "no script given";
        return false;
    }
    // Catches an empty file or empty hex text too. Callers read the length word and subtract 4
    // from the size without testing again.
    if (bytes.size() < 4) {
        problem = "byte 0: the script is " + std::to_string(bytes.size()) +
                  " bytes, shorter than its 4-byte length word";
        return false;
    }
    return true;
}
