/*
 * Turns the one source option given on the command line into the bytes of a texture script.
 * ReadScriptSource picks the option and records its kind and value; LoadScript then fetches the
 * bytes by that kind, through ReadWholeFile, ParseHexBytes, the assembler or the table of stored
 * scripts. Raw bytes and hex digits are finally measured against the script's own length word.
 * TrailingBytes relies on that check and is meant for scripts LoadScript accepted. Failures come
 * back as a result value plus one line in problem, and nothing is printed here.
 */
#include "TextureSource.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "TextureAssembler.h"
#include "base/RegularFile.h"
#include "texture/OpcodeTable.h"
#include "texture/StoredScripts.h"
#include "vantor/cli/FileProblems.h"
#include "vantor/cli/NearestName.h"

namespace {

// Far more than any script can use (the largest operation is a 512 x 512 bitmap).
constexpr std::size_t kMaxScriptFileBytes = std::size_t(64) << 20;

// Gives 0 to 15, or -1 for any other character, which callers test with < 0. For example 'c' is
// 'c' - 'a' + 10 = 12.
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

// Keeps messages readable when the path is "-": they say standard input, without quotes.
std::string Quoted(const std::string& path) {
    return path == "-" ? std::string("standard input") : "'" + path + "'";
}

} // namespace

std::string StoredScriptNames() {
    std::string names;
    for (const StoredScript& stored : kStoredScripts) {
        names += (names.empty() ? "" : " ") + std::string(stored.name);
    }
    return names;
}

// The command's own table decides which options count and are listed, so a command without
// --stored never suggests it. When several are given, source holds the last one in table order,
// but the result is false and source is not to be used.
bool ReadScriptSource(const CommandSpec& spec, const Arguments& arguments, bool hexNamesAFile,
                      ScriptSource& source, std::string& problem) {
    struct Option {
        const char* name;
        ScriptSource::Kind kind;
    } const options[] = {
        {"--stored", ScriptSource::Stored},
        {"--script", ScriptSource::File},
        {"--asm", ScriptSource::Asm},
        {"--hex", hexNamesAFile ? ScriptSource::HexFile : ScriptSource::Hex},
    };
    std::string names;
    int given = 0;
    // The range is the parameter's table; inside the loop spec means the single option and hides
    // the parameter.
    for (const OptionSpec& spec : spec.options) {
        for (const Option& option : options) {
            if (std::strcmp(spec.name, option.name) != 0) {
                continue;
            }
            names += (names.empty() ? "" : ", ") + std::string(option.name);
            if (arguments.Has(spec)) {
                ++given;
                source = {option.kind, arguments.Value(spec)};
            }
        }
    }
    if (given != 1) {
        // Turns the last comma into a word: "--script, --asm, --hex" becomes "--script, --asm or
        // --hex". With a single name there is no comma and the text stays as it is.
        const std::size_t last = names.rfind(", ");
        if (last != std::string::npos) {
            names.replace(last, 2, " or ");
        }
        problem = (given == 0 ? "say which script with " : "give only one of ") + names;
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& contents,
                   std::string& problem) {
    // Only a regular file is opened: a FIFO or a device would hold the tool.
    std::FILE* file = path == "-" ? stdin : OpenRegularFile(path.c_str());
    if (file == nullptr) {
        problem = "cannot read " + Quoted(path) + ": " + ReadProblem(path);
        return false;
    }
    contents.clear();
    char buffer[65536];
    std::size_t got;
    bool tooLarge = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Tested before appending, so contents never grows past limit; a file of exactly limit
        // bytes is accepted.
        if (contents.size() + got > limit) {
            tooLarge = true;
            break;
        }
        contents.append(buffer, got);
    }
    // fread gives 0 both at the end and on an error, and ferror tells them apart. errno is saved
    // here because fclose may change it.
    const int error = std::ferror(file) ? errno : 0;
    if (file != stdin) {
        std::fclose(file);
    }
    if (tooLarge) {
        problem = Quoted(path) + " is larger than " + std::to_string(limit >> 20) +
                  " MiB, too large for a script";
        return false;
    }
    if (error != 0) {
        problem = "cannot read " + Quoted(path) + ": " + std::strerror(error);
        return false;
    }
    return true;
}

// Pairs need no separator: "0x1F,a0" and "1Fa0" both give 31 and 160. Empty text succeeds with no
// bytes, so a caller that needs some must check. After a failure bytes still holds the pairs read
// so far.
bool ParseHexBytes(const std::string& text, std::vector<u8>& bytes, std::string& problem) {
    bytes.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        // Has to come before the digit test, which would take the 0 as a high digit and then
        // reject the x.
        if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            i += 2;
            continue;
        }
        const int high = HexValue(c);
        if (high < 0) {
            problem = std::string("'") + c + "' at character " + std::to_string(i + 1) +
                      " is not a hex digit";
            return false;
        }
        const int low = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        // A wrong second character is named itself: "1G" reports 'G' at character 2. A digit
        // followed by a space, a comma or the end falls to the next test: "1F 2" reports that
        // character 4 starts a byte of one digit.
        if (low < 0 && i + 1 < text.size() && text[i + 1] != ' ' && text[i + 1] != ',') {
            problem = std::string("'") + text[i + 1] + "' at character " + std::to_string(i + 2) +
                      " is not a hex digit";
            return false;
        }
        if (low < 0) {
            problem = "character " + std::to_string(i + 1) + " starts a byte of one digit";
            return false;
        }
        bytes.push_back(u8(high << 4 | low));
        i += 2;
    }
    return true;
}

// Stored and assembled scripts return from their own case; bytes given from outside break out of
// the switch to the length checks at the end. Bad hex is a wrong argument when typed on the
// command line but a failure when it came from a file.
Loaded LoadScript(const ScriptSource& source, std::vector<u8>& bytes, std::string& problem) {
    std::string text;
    switch (source.kind) {
    case ScriptSource::Stored: {
        const StoredScript* stored = FindStoredScript(source.value.c_str());
        if (stored == nullptr) {
            std::vector<std::string> names;
            for (const StoredScript& script : kStoredScripts) {
                names.emplace_back(script.name);
            }
            const std::string guess = DidYouMean(source.value, names);
            problem = "no stored script is called '" + source.value + "'" +
                      (guess.empty() ? " (vantor texture list)" : guess);
            return Loaded::WrongArgument;
        }
        bytes.assign(stored->bytes, stored->bytes + stored->size);
        return Loaded::Yes;
    }
    case ScriptSource::File:
        if (!ReadWholeFile(source.value, kMaxScriptFileBytes, text, problem)) {
            return Loaded::Failed;
        }
        bytes.assign(text.begin(), text.end());
        break;
    case ScriptSource::Asm: {
        if (!ReadWholeFile(source.value, kMaxScriptFileBytes, text, problem)) {
            return Loaded::Failed;
        }
        Assembly assembly;
        AsmProblem error;
        if (!AssembleScript(text, assembly, error)) {
            // Built as file:line:column: message, for example "a.txt:3:7: ...". The column is left
            // out when it is not above 0.
            problem = (source.value == "-" ? std::string("-") : source.value) + ":" +
                      std::to_string(error.line) +
                      (error.column > 0 ? ":" + std::to_string(error.column) : std::string()) +
                      ": " + error.message;
            return Loaded::Failed;
        }
        bytes = std::move(assembly.script);
        return Loaded::Yes;
    }
    case ScriptSource::Hex:
        if (!ParseHexBytes(source.value, bytes, problem)) {
            problem = "--hex: " + problem;
            return Loaded::WrongArgument;
        }
        break;
    case ScriptSource::HexFile:
        if (!ReadWholeFile(source.value, kMaxScriptFileBytes, text, problem)) {
            return Loaded::Failed;
        }
        if (!ParseHexBytes(text, bytes, problem)) {
            problem = source.value + ": " + problem;
            return Loaded::Failed;
        }
        break;
    case ScriptSource::None:
        problem = "no script given";
        return Loaded::WrongArgument;
    }
    // Must come first: ScriptLength needs the whole length word, and size() - 4 is unsigned and
    // would wrap for a shorter script.
    if (bytes.size() < 4) {
        problem = "byte 0: the script is " + std::to_string(bytes.size()) +
                  " bytes, shorter than its 4-byte length word";
        return Loaded::Failed;
    }
    // The length word does not count itself. With 10 bytes in hand, a length of 6 passes and 7 is
    // refused, since only 6 follow the word.
    if (ScriptLength(bytes.data()) > bytes.size() - 4) {
        problem = "byte 0: the length word promises " + std::to_string(ScriptLength(bytes.data())) +
                  " bytes, the script holds " + std::to_string(bytes.size() - 4);
        return Loaded::Failed;
    }
    return Loaded::Yes;
}

// With 12 bytes and a length word of 6 this gives 12 - 4 - 6 = 2. The subtraction is unsigned, so
// a script that failed LoadScript's length checks would wrap to a huge count.
std::size_t TrailingBytes(const std::vector<u8>& script) {
    return script.size() - 4 - ScriptLength(script.data());
}
