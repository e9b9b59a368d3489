/*
 * Turns argv into an Arguments object by walking the option and operand rows of a CommandSpec, and
 * makes usage texts and refusals from the same rows. For a single command, ReadCommandLine parses,
 * answers help and wrong arguments itself, and lets the command go on only by returning -1.
 * RunGroup stands one level above: it picks a subcommand by the second word and passes argv on
 * from there. Parsing settles names, repeats and operand counts; a value's bounds or words are
 * checked later, when ReadWholeNumber or ReadWord is called on the filled Arguments.
 */
#include "CommandLine.h"

#include "NearestName.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The pointer leads into the spec's own table, so it lives as long as that table does; null means
// the command has no such option.
const OptionSpec* FindOption(const CommandSpec& spec, const std::string& name) {
    for (const OptionSpec& option : spec.options) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

bool IsHelp(const std::string& argument) {
    return argument == "--help" || argument == "-h";
}

// ParseCommandLine compares this count with the number of operands given and names the row at that
// position as missing, so optional rows have to come after the required ones.
std::size_t RequiredOperands(const CommandSpec& spec) {
    return std::size_t(std::count_if(spec.operands.begin(), spec.operands.end(),
                                     [](const OperandSpec& operand) { return !operand.optional; }));
}

} // namespace

std::string OptionHelp(const OptionSpec& option) {
    std::string help = option.help;
    // Only the first "%r" is replaced: with bounds 1 and 240, "frames, %r" becomes "frames, 1 to
    // 240". Help without it is returned unchanged.
    const std::size_t at = help.find("%r");
    if (at != std::string::npos) {
        help.replace(at, 2, std::to_string(option.low) + " to " + std::to_string(option.high));
    }
    return help;
}

// Rows are matched by name: a row shared by several commands' tables is copied into each.
bool Arguments::Has(const OptionSpec& option) const {
    return std::any_of(given.begin(), given.end(),
                       [&](const Given& g) { return g.option == option.name; });
}

std::string Arguments::Value(const OptionSpec& option, const std::string& fallback) const {
    // Searched from the back so that the last one given wins. A value given as empty ("--opt=") is
    // returned as empty; the fallback is for an absent option only.
    for (auto it = given.rbegin(); it != given.rend(); ++it) {
        if (it->option == option.name) {
            return it->value;
        }
    }
    return fallback;
}

std::vector<std::string> Arguments::Values(const OptionSpec& option) const {
    std::vector<std::string> values;
    for (const Given& g : given) {
        if (g.option == option.name) {
            values.push_back(g.value);
        }
    }
    return values;
}

ParseOutcome ParseCommandLine(const CommandSpec& spec, int argc, char** argv, Arguments* arguments,
                              std::string* problem) {
    *arguments = Arguments();
    // --help wins wherever it stands before `--`, even after a wrong argument.
    for (int i = 0; i < argc; ++i) {
        // This pass does not know which arguments are values of options, so "-o --help" asks for
        // help too. It runs before anything is stored, which leaves arguments empty when the
        // outcome is Help.
        if (std::strcmp(argv[i], "--") == 0) {
            break;
        }
        if (IsHelp(argv[i])) {
            return ParseOutcome::Help;
        }
    }
    bool optionsEnded = false;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        // A lone "-" and an empty argument count as operands. Something like "-5" is looked up as
        // an option unless it stands after `--`.
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            arguments->operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Only names with two dashes can be joined to a value, and the first '=' splits them:
        // "--set=a=b" gives the name "--set" and the value "a=b", while "-o=x" is looked up whole.
        const std::size_t equals = argument.find('=');
        const bool joined = argument.rfind("--", 0) == 0 && equals != std::string::npos;
        const std::string name = joined ? argument.substr(0, equals) : argument;
        const OptionSpec* option = FindOption(spec, name);
        if (option == nullptr) {
            std::vector<std::string> names = {"--help"};
            for (const OptionSpec& known : spec.options) {
                names.push_back(known.name);
            }
            *problem = "unknown option '" + name + "'" + DidYouMean(name, names);
            return ParseOutcome::Wrong;
        }
        // Has sees only what earlier rounds of this loop stored, so the test has to come before
        // the push_back below. Flags are held to it as well.
        if (!option->repeats && arguments->Has(*option)) {
            *problem = name + " is given more than once";
            return ParseOutcome::Wrong;
        }
        std::string value;
        // A flag is stored with an empty value: Has tells whether it was given, Value cannot.
        if (option->kind == OptionKind::Flag) {
            if (joined) {
                *problem = name + " takes no value";
                return ParseOutcome::Wrong;
            }
        } else if (joined) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like, so "--offset -5" works and "--out
            // --fps" makes "--fps" the value. Advancing i keeps the loop from reading it again as
            // an argument of its own.
            value = argv[++i];
        } else {
            *problem = name + " needs a value (" + option->value + ")";
            return ParseOutcome::Wrong;
        }
        arguments->given.push_back({option->name, value});
    }
    // Operands are counted only after the whole line is read, so a wrong option is reported first.
    // With two required rows and one operand, count is 1 and operands[1] is named as missing; with
    // one surplus operand, the index operands.size() finds exactly that one.
    const std::size_t count = arguments->operands.size();
    if (count < RequiredOperands(spec)) {
        *problem = "missing " + std::string(spec.operands[count].name);
        return ParseOutcome::Wrong;
    }
    if (count > spec.operands.size()) {
        *problem = "unexpected '" + arguments->operands[spec.operands.size()] + "'";
        return ParseOutcome::Wrong;
    }
    return ParseOutcome::Run;
}

void PrintUsageLine(const CommandSpec& spec, std::FILE* out) {
    std::fprintf(out, "usage: vantor %s%s%s\n", spec.path, spec.synopsis[0] != '\0' ? " " : "",
                 spec.synopsis);
}

// Quotes are paired from left to right: the text outside a pair is copied unchanged, and a quote
// without a partner leaves the rest uncut. A 600-byte value becomes its first 64 bytes followed by
// "... (600 bytes)", still inside its quotes.
std::string CutLongValues(const std::string& problem) {
    // A value echoed whole up to this many bytes: a long path still reads whole.
    constexpr std::size_t kLongest = 512;
    constexpr std::size_t kKept = 64;
    std::string cut;
    std::size_t at = 0;
    while (at < problem.size()) {
        const std::size_t open = problem.find('\'', at);
        // A missing opening quote is passed on as npos, so the one test below covers both quotes.
        const std::size_t close = open == std::string::npos ? open : problem.find('\'', open + 1);
        if (close == std::string::npos) {
            cut += problem.substr(at);
            break;
        }
        const std::size_t length = close - open - 1;
        cut += problem.substr(at, open + 1 - at);
        if (length <= kLongest) {
            cut += problem.substr(open + 1, length);
        } else {
            // Not inside a UTF-8 sequence.
            std::size_t kept = kKept;
            // Looks at the first byte to be dropped and steps back while it is a continuation
            // byte. If a three-byte character starts at offset 63, byte 64 continues it, so kept
            // falls to 63 and the character goes as a whole. The index stays in range because
            // length is over 512 here.
            while (kept > 0 &&
                   (static_cast<unsigned char>(problem[open + 1 + kept]) & 0xC0) == 0x80) {
                --kept;
            }
            cut += problem.substr(open + 1, kept) + "... (" + std::to_string(length) + " bytes)";
        }
        cut += '\'';
        at = close + 1;
    }
    return cut;
}

void PrintWrongArgument(const std::string& path, const std::string& given,
                        const std::string& usageLine, std::FILE* err) {
    // Cutting happens here, where command and group refusals meet, so callers pass their problem
    // uncut. The usage line is printed in full.
    const std::string problem = CutLongValues(given);
    std::fprintf(err, "vantor%s%s: %s\n%s\ntry 'vantor help%s%s'\n", path.empty() ? "" : " ",
                 path.c_str(), problem.c_str(), usageLine.c_str(), path.empty() ? "" : " ",
                 path.c_str());
}

void PrintUsage(const CommandSpec& spec, std::FILE* out) {
    PrintUsageLine(spec, out);
    std::fprintf(out, "  %s\n", spec.summary);
    if (!spec.options.empty()) {
        // The first pass finds the widest "name value" pair so that the second can line up the
        // help column: "--gl NAME" counts 4 + 1 + 4 = 9.
        std::size_t width = 0;
        for (const OptionSpec& option : spec.options) {
            const std::size_t length =
                std::strlen(option.name) + (option.value ? std::strlen(option.value) + 1 : 0);
            width = std::max(width, length);
        }
        std::fputs("\noptions:\n", out);
        for (const OptionSpec& option : spec.options) {
            std::string shown = option.name;
            if (option.value != nullptr) {
                shown += std::string(" ") + option.value;
            }
            std::fprintf(out, "  %-*s  %s\n", int(width), shown.c_str(),
                         OptionHelp(option).c_str());
        }
        std::fprintf(out, "  %-*s  %s\n", int(width), "--help", "this text");
    }
    // Printed as it stands, so the details text has to bring its own final newline.
    if (spec.details != nullptr) {
        std::fprintf(out, "\n%s", spec.details);
    }
}

int ReadCommandLine(const CommandSpec& spec, int argc, char** argv, const Console& console,
                    Arguments* arguments) {
    std::string problem;
    switch (ParseCommandLine(spec, argc, argv, arguments, &problem)) {
    case ParseOutcome::Run:
        // -1 cannot be mistaken for the exit codes 0 and 2 used here. Only in this case is
        // arguments complete; after a wrong argument it may be half filled.
        return -1;
    case ParseOutcome::Help:
        PrintUsage(spec, console.out);
        return 0;
    case ParseOutcome::Wrong:
        break;
    }
    return WrongArgument(spec, console, problem);
}

int WrongArgument(const CommandSpec& spec, const Console& console, const std::string& problem) {
    // The same text as PrintUsageLine writes, but without the newline, which PrintWrongArgument
    // adds; a change to one wording belongs in the other too.
    std::string usage = std::string("usage: vantor ") + spec.path;
    if (spec.synopsis[0] != '\0') {
        usage += std::string(" ") + spec.synopsis;
    }
    PrintWrongArgument(spec.path, problem, usage, console.err);
    return 2;
}

std::string CommandGroup(const CommandSpec& spec) {
    // "texture render" gives the characters before the space, "texture"; a path of one word is its
    // own group.
    const char* space = std::strchr(spec.path, ' ');
    return space == nullptr ? std::string(spec.path) : std::string(spec.path, space);
}

bool PrintGroupUsage(const std::string& group, std::span<const CommandSpec* const> specs,
                     std::FILE* out) {
    bool any = false;
    for (const CommandSpec* spec : specs) {
        if (CommandGroup(*spec) == group) {
            // `any` also marks the first row: later rows start with six blanks, the width of
            // "usage:", so the commands line up. When no row matches, nothing is printed and the
            // caller learns it from the result.
            std::fprintf(out, "%s vantor %s %s\n", any ? "      " : "usage:", spec->path,
                         spec->synopsis);
            any = true;
        }
    }
    if (any) {
        std::fprintf(out,
                     "\n'vantor help %s SUBCOMMAND' or 'vantor %s SUBCOMMAND --help' tells more.\n",
                     group.c_str(), group.c_str());
    }
    return any;
}

std::vector<std::string> SubcommandNames(std::span<const CommandSpec* const> specs) {
    std::vector<std::string> names;
    for (const CommandSpec* spec : specs) {
        // Paths of one word are skipped, as they name no subcommand. Groups are not compared here,
        // so the caller passes the tables of one group only.
        if (const char* space = std::strchr(spec->path, ' ')) {
            names.emplace_back(space + 1);
        }
    }
    return names;
}

int WrongGroupArgument(const std::string& group, std::span<const CommandSpec* const> specs,
                       const std::string& problem, const Console& console) {
    std::string usage = "usage: vantor " + group + " ";
    const std::vector<std::string> names = SubcommandNames(specs);
    for (std::size_t i = 0; i < names.size(); ++i) {
        usage += (i == 0 ? "" : "|") + names[i];
    }
    PrintWrongArgument(group, problem, usage + " ...", console.err);
    return 2;
}

std::string UnknownSubcommand(std::span<const CommandSpec* const> specs, const std::string& given) {
    return "unknown subcommand '" + given + "'" + DidYouMean(given, SubcommandNames(specs));
}

std::string SayWhichSubcommand(std::span<const CommandSpec* const> specs) {
    std::string problem = "say which:";
    const std::vector<std::string> names = SubcommandNames(specs);
    for (std::size_t i = 0; i < names.size(); ++i) {
        problem += (i == 0 ? " " : ", ") + names[i];
    }
    return problem;
}

int RunGroup(const std::string& group, std::span<const Subcommand> subcommands, int argc,
             char** argv, const Console& console) {
    std::vector<const CommandSpec*> specs;
    for (const Subcommand& subcommand : subcommands) {
        specs.push_back(subcommand.spec);
    }
    // argv[0] is the group itself, so fewer than two arguments means that no subcommand was named.
    if (argc < 2) {
        return WrongGroupArgument(group, specs, SayWhichSubcommand(specs), console);
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h") {
        PrintGroupUsage(group, specs, console.out);
        return 0;
    }
    for (const Subcommand& subcommand : subcommands) {
        // The whole path is compared, so a subcommand's table must spell it as the group, one
        // space and the name.
        if (group + " " + name == subcommand.spec->path) {
            // The subcommand gets its own name as argv[0]. ParseCommandLine reads from index 0 and
            // would count that name as an operand, so run has to step past it before parsing.
            return subcommand.run(argc - 1, argv + 1, console);
        }
    }
    return WrongGroupArgument(group, specs, UnknownSubcommand(specs, name), console);
}

bool ReadWholeNumber(const Arguments& arguments, const OptionSpec& option, long* value) {
    if (!arguments.Has(option)) {
        return true;
    }
    const std::string text = arguments.Value(option);
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test, because strtol then stops at the terminator just as after a
    // full number. "12x" stops at 'x' and is refused; an overflowing number is caught by errno
    // even if the clamped result lies within the bounds.
    if (text.empty() || *end != '\0' || errno != 0 || number < option.low || number > option.high) {
        return false;
    }
    *value = number;
    return true;
}

std::string BoundsOf(const OptionSpec& option) {
    return "from " + std::to_string(option.low) + " to " + std::to_string(option.high);
}

bool ReadWord(const Arguments& arguments, const OptionSpec& option, std::string* word,
              std::string* problem) {
    if (!arguments.Has(option)) {
        return true;
    }
    const std::string value = arguments.Value(option);
    std::vector<std::string> words;
    // The row must have a words function, as those made by WordOption do; it is called without a
    // null test.
    const std::string all = option.words();
    for (std::size_t at = 0; at < all.size();) {
        // At the last word find returns npos, and min turns that into the end of the text: "driver
        // es2" is cut at 6 and 10, then at becomes 11 and the loop ends. Words are parted by
        // exactly one space, since two in a row would make an empty word a valid choice.
        const std::size_t space = std::min(all.find(' ', at), all.size());
        words.push_back(all.substr(at, space - at));
        at = space + 1;
    }
    if (std::find(words.begin(), words.end(), value) != words.end()) {
        *word = value;
        return true;
    }
    std::string choices;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Commas between the words and "or" before the last: "a, b or c", or "driver or es2" for
        // two.
        choices += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    }
    *problem = std::string(option.name) + " wants " + choices + ", not '" + value + "'";
    return false;
}
