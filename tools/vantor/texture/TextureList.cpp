// vantor texture list and vantor texture export: the scripts stored in the show,
// named and counted, and one of them as a file of bytes.

#include <cstdio>
#include <string>
#include <vector>

#include "TextureCommands.h"
#include "texture/ScriptReview.h"
#include "texture/StoredScripts.h"

namespace {

constexpr OptionSpec kListOptions[] = {kJsonOption};

constexpr OptionSpec kExportOptions[] = {
    kStoredOption,
    TextOption("-o", "OUT", "the file of script bytes to write; - for standard output",
               Completion::File),
};
constexpr const OptionSpec& kOut = OptionNamed(kExportOptions, "-o");

// Counts by walking the script to its end. The error is not passed on, so a script with a fault
// would count only the operations before it.
int OperationCount(const u8* script) {
    ScriptWalk walk(script);
    DecodedOperation op;
    ScriptError error;
    int count = 0;
    while (walk.Next(op, error)) {
        ++count;
    }
    return count;
}

} // namespace

const CommandSpec kTextureListCommand = {
    "texture list",
    "[--json]",
    "list the texture scripts stored in the show with their lengths and operation counts",
    kListOptions,
    {},
};

const CommandSpec kTextureExportCommand = {
    "texture export",
    "--stored NAME -o OUT",
    "write a stored texture script as a file of bytes (its length word first)",
    kExportOptions,
    {},
    "The file is what --script FILE reads: disasm, render and watch take it as it is.\n",
};

int RunTextureList(int argc, char** argv, const Console& console) {
    Arguments arguments;
    const int early = ReadCommandLine(kTextureListCommand, argc - 1, argv + 1, console, &arguments);
    if (early >= 0) {
        return early;
    }
    const bool json = arguments.Has(kJsonOption);
    if (json) {
        std::fputs("[\n", console.out);
    }
    // The index is needed in the JSON form, where a comma follows every entry but the last.
    for (int i = 0; i < kStoredScriptCount; ++i) {
        const StoredScript& stored = kStoredScripts[i];
        const int operations = OperationCount(stored.bytes);
        if (json) {
            std::fprintf(console.out, "  {\"name\": %s, \"length\": %u, \"operations\": %d}%s\n",
                         JsonString(stored.name).c_str(), ScriptLength(stored.bytes), operations,
                         i + 1 < kStoredScriptCount ? "," : "");
        } else {
            // The name is padded to 26 columns and the length to 5 so that the rows line up; a
            // longer name is printed whole and shifts its row. A count of 1 gives "1 operation",
            // while 0 and 2 take the plural.
            std::fprintf(console.out, "%-26s length %5u  %d operation%s\n", stored.name,
                         ScriptLength(stored.bytes), operations, operations == 1 ? "" : "s");
        }
    }
    if (json) {
        std::fputs("]\n", console.out);
    }
    return 0;
}

// Checks the whole command line before it loads anything, so a wrong argument is reported without
// a script being read or a file touched.
int RunTextureExport(int argc, char** argv, const Console& console) {
    const CommandSpec& spec = kTextureExportCommand;
    Arguments arguments;
    const int early = ReadCommandLine(spec, argc - 1, argv + 1, console, &arguments);
    if (early >= 0) {
        return early;
    }
    // --stored is the only way to name a script here, so its absence can be reported in words that
    // fit this command.
    if (!arguments.Has(kStoredOption)) {
        return WrongArgument(spec, console, "say which script with --stored NAME");
    }
    if (!arguments.Has(kOut)) {
        return WrongArgument(spec, console, "say where the script goes with -o OUT");
    }
    const std::string out = arguments.Value(kOut);
    std::string problem;
    // True means refused, the opposite sense of WriteBytesTo below, where true means success.
    if (RefuseTerminal(out, console, problem)) {
        return WrongArgument(spec, console, problem);
    }
    std::vector<u8> bytes;
    // The last false is quiet: export has no --quiet option, so warnings from loading are shown.
    if (const int exit = LoadNamedScript(spec, arguments, console, false, false, bytes);
        exit >= 0) {
        return exit;
    }
    // console.out is used only when out is "-". A failed write to it does not come back as false
    // here, so this branch covers named files.
    if (!WriteBytesTo(out, bytes, console.out, problem)) {
        return Fail(spec, console, problem);
    }
    return 0;
}
