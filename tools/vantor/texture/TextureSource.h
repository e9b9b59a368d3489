#pragma once

#include <string>
#include <vector>

#include "base/IntTypes.h"
#include "vantor/cli/CommandLine.h"

// Where vantor texture takes a script from: a stored script by name, a file of
// script bytes (length word included), a file of the text disasm prints, hex
// digits on the command line, or a file of them.
struct ScriptSource {
    enum Kind { None, Stored, File, Asm, Hex, HexFile };
    Kind kind = None;
    std::string value;
};

// The options that name a script, for the commands' tables.
std::string StoredScriptNames(); // space-separated, for completion
inline constexpr OptionSpec kStoredOption = WordOption(
    "--stored", "NAME", "a script of the show by name (vantor texture list)", StoredScriptNames);
inline constexpr OptionSpec kScriptOption = TextOption(
    "--script", "FILE", "a file of script bytes, length word first (- reads standard input)",
    Completion::File);
inline constexpr OptionSpec kAsmOption = TextOption(
    "--asm", "FILE", "a file of the text disasm prints (see vantor texture asm)", Completion::File);
inline constexpr OptionSpec kHexOption = TextOption(
    "--hex", "\"HEX BYTES\"", "the script bytes as hex pairs; spaces, commas and 0x between them");

// Which one of the command table's source options was given (--stored, --script, --asm,
// --hex); false, with the problem, when none or more than one was. With
// hexNamesAFile, --hex names a file of hex digits.
bool ReadScriptSource(const CommandSpec& spec, const Arguments& arguments, bool hexNamesAFile,
                      ScriptSource& source, std::string& problem);

enum class Loaded {
    Yes,
    WrongArgument, // the source as given cannot name a script (no such stored name, bad hex)
    Failed,        // a file that cannot be read, or a script that cannot be whole
};

// Fills bytes with the whole script: at least its 4-byte length word and the
// bytes that word promises (more may follow). Otherwise problem says what is
// wrong, in one line.
Loaded LoadScript(const ScriptSource& source, std::vector<u8>& bytes, std::string& problem);

// The bytes after the end the length word gives (of a script LoadScript took).
std::size_t TrailingBytes(const std::vector<u8>& script);

// Parses hex byte pairs, with spaces, commas and 0x prefixes allowed between them.
bool ParseHexBytes(const std::string& text, std::vector<u8>& bytes, std::string& problem);

// A whole file, at most limit bytes; problem names the file and the reason the
// system gives.
bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& contents,
                   std::string& problem);
