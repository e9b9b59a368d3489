// The habits every command line of vantor shares, on a command table of the
// test's own: the parser is the same for every command.
#include "vantor/cli/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/Png.h"
#include "support/Vantor.h"
#include "vantor/commands/Commands.h"

namespace {

// Tests the shared parser directly on a small table, then the real commands through RunVantor, and
// their completion script through bash. Parse keeps outcome, arguments and problem together; the
// readers of numbers and words work on those arguments later, so a value out of range or off the
// list shows up there and not in the parse. The choices of a word option come from a function that
// returns them in one string, separated by spaces.
std::string Colours() {
    return "red green blue";
}

// The array needs static storage, which namespace scope gives it: the constexpr references below
// bind to its rows, and a constant expression cannot refer to a local of a function.
constexpr OptionSpec kOptions[] = {
    TextOption("--size", "N", "a value"),
    RepeatedOption("--light", "L", "a value that may repeat"),
    FlagOption("--quiet", "a flag"),
    TextOption("-o", "OUT", "where it goes", Completion::File),
    NumberOption("--count", "N", 2, 9, "how many, %r (default 3)"),
    WordOption("--colour", "C", "a colour", Colours),
};
constexpr const OptionSpec& kSize = OptionNamed(kOptions, "--size");
constexpr const OptionSpec& kLight = OptionNamed(kOptions, "--light");
constexpr const OptionSpec& kQuiet = OptionNamed(kOptions, "--quiet");
constexpr const OptionSpec& kOut = OptionNamed(kOptions, "-o");
constexpr const OptionSpec& kCount = OptionNamed(kOptions, "--count");
constexpr const OptionSpec& kColour = OptionNamed(kOptions, "--colour");
// The lookup gives the row itself, not a copy, so the addresses match. The index is the position
// of --count in the table: a row added above it has to change the 4.
static_assert(&kCount == &kOptions[4]);
// IN must be given and EXTRA may be left out: one operand or two parse, none gives "missing IN",
// and a third is "unexpected".
const OperandSpec kOperands[] = {{"IN"}, {"EXTRA", Completion::File, true}};
const CommandSpec kSpec = {"try this", "[OPTIONS] IN [EXTRA]", "a command for the test", kOptions,
                           kOperands};

// What one parse leaves behind. The tests compare problem only where the outcome is Wrong;
// elsewhere it is printed to explain a failure.
struct Parsed {
    ParseOutcome outcome;
    Arguments arguments;
    std::string problem;
};

// Takes the words by value because the parser wants writable char pointers, as main gets them. The
// list starts at the first argument, with no program name before it. The pointers lead into words,
// which is gone once Parse returns, while the arguments are read after that.
Parsed Parse(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    Parsed parsed;
    parsed.outcome =
        ParseCommandLine(kSpec, int(argv.size()), argv.data(), &parsed.arguments, &parsed.problem);
    return parsed;
}

TEST(CommandLine, OptionValuesJoinedOrApartOperandsAndTheEndOfOptions) {
    // The operand stands among the options on purpose: it need not come last. A lone dash counts
    // as a value, and the two lights keep the order in which they were typed, whichever way each
    // was joined.
    Parsed p = Parse({"--size=4", "in", "-o", "-", "--light", "a", "--light=b", "--quiet"});
    ASSERT_EQ(p.outcome, ParseOutcome::Run) << p.problem;
    EXPECT_EQ(p.arguments.Value(kSize), "4");
    EXPECT_EQ(p.arguments.Value(kOut), "-"); // standard output, where a format allows it
    EXPECT_EQ(p.arguments.Values(kLight), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(p.arguments.Has(kQuiet));
    EXPECT_EQ(p.arguments.Operands(), std::vector<std::string>{"in"});

    // After `--` everything is an operand, also what looks like an option.
    p = Parse({"--size", "2", "--", "--help", "-o"});
    ASSERT_EQ(p.outcome, ParseOutcome::Run) << p.problem;
    // The marker itself is not among the operands, and --size in front of it was still read as an
    // option.
    EXPECT_EQ(p.arguments.Operands(), (std::vector<std::string>{"--help", "-o"}));
    // A value may start with a dash: it is taken as the option's.
    p = Parse({"--size", "-3", "in"});
    ASSERT_EQ(p.outcome, ParseOutcome::Run) << p.problem;
    EXPECT_EQ(p.arguments.Value(kSize), "-3");
}

TEST(CommandLine, HelpWinsAnywhereBeforeTheEndOfOptions) {
    // The third case has its mistake before the request for help, so the parser cannot stop at the
    // first thing wrong: --bogus alone would not give Help.
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{"--help"}, {"in", "-h"}, {"--bogus", "--help"}}) {
        EXPECT_EQ(Parse(words).outcome, ParseOutcome::Help);
    }
}

TEST(CommandLine, WrongArgumentsSayWhy) {
    // The reasons are compared whole. --color is one letter short of --colour and --colours one
    // too long, and both are close enough for a suggestion; the unknown name is quoted without the
    // "=red" that was joined to it.
    const struct {
        std::vector<std::string> words;
        const char* problem;
    } cases[] = {
        {{"--size", "1", "--size", "2", "in"}, "--size is given more than once"},
        {{"--size=1", "--size=2", "in"}, "--size is given more than once"},
        {{"--quiet=yes", "in"}, "--quiet takes no value"},
        {{"in", "--size"}, "--size needs a value (N)"},
        {{"--color", "red", "in"}, "unknown option '--color' (did you mean --colour?)"},
        {{"--colours=red", "in"}, "unknown option '--colours' (did you mean --colour?)"},
        {{}, "missing IN"},
        {{"a", "b", "c"}, "unexpected 'c'"},
    };
    for (const auto& c : cases) {
        const Parsed p = Parse(c.words);
        EXPECT_EQ(p.outcome, ParseOutcome::Wrong) << c.problem;
        EXPECT_EQ(p.problem, c.problem);
    }
}

// A number's bounds and a word's choices come from the option's row, for the
// reading, the reason and the help line alike.
TEST(CommandLine, NumbersAndWordsAreReadByTheirRows) {
    // Every row parses as Run, also --count=10 and --colour=Red: the parse only pairs options with
    // values. Whether a value is allowed is found out by the two readers, whose results and
    // outputs the other fields hold.
    const struct {
        std::vector<std::string> words;
        bool numberRead;
        long number;
        bool wordRead;
        std::string word;
        std::string problem;
    } cases[] = {
        {{"in"}, true, 3, true, "", ""},
        {{"in", "--count", "2", "--colour", "blue"}, true, 2, true, "blue", ""},
        {{"in", "--count=9"}, true, 9, true, "", ""},
        {{"in", "--count", "1"}, false, 3, true, "", ""},
        {{"in", "--count", "10"}, false, 3, true, "", ""},
        {{"in", "--count", "4x"}, false, 3, true, "", ""},
        {{"in", "--count="}, false, 3, true, "", ""},
        {{"in", "--colour", "Red"},
         true,
         3,
         false,
         "",
         "--colour wants red, green or blue, not 'Red'"},
        {{"in", "--colour="}, true, 3, false, "", "--colour wants red, green or blue, not ''"},
    };
    for (const auto& c : cases) {
        const Parsed p = Parse(c.words);
        ASSERT_EQ(p.outcome, ParseOutcome::Run) << p.problem;
        // Starts at the default the help text names. Without --count the reader succeeds and
        // leaves 3 alone, and a refused value such as 10 or 4x leaves it alone too.
        long number = 3;
        EXPECT_EQ(ReadWholeNumber(p.arguments, kCount, &number), c.numberRead) << c.words.back();
        EXPECT_EQ(number, c.number);
        std::string word, problem;
        // An option left out is fine and gives an empty word, but an empty value is a wrong one:
        // --colour= is refused. Case counts, so Red is not red.
        EXPECT_EQ(ReadWord(p.arguments, kColour, &word, &problem), c.wordRead) << c.words.back();
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(problem, c.problem);
    }
    EXPECT_EQ(BoundsOf(kCount), "from 2 to 9");
    // The %r of the row's help text is replaced by its bounds, here 2 and 9; a help text without
    // it comes out as written.
    EXPECT_EQ(OptionHelp(kCount), "how many, 2 to 9 (default 3)");
    EXPECT_EQ(OptionHelp(kSize), "a value");
}

// A value echoed in a message is cut when long, never in the middle of a UTF-8
// character; short values and the words around them stay whole.
TEST(CommandLine, LongValuesInMessagesAreCut) {
    const std::string longList(131072, '1');
    // The 63 letters make the two bytes of the accented character the 64th and 65th, so a cut at
    // 64 would split it and has to fall back to 63. The whole value is 63 + 2 + 500 = 565 bytes,
    // the count the message gives.
    const std::string accented = std::string(63, 'a') + "\xC3\xA9" + std::string(500, 'b');
    // The length that sets off a cut is not the length that is kept: 512 bytes stay whole, while
    // 565 are cut to 64 at most. A quote that is never closed marks no value, so that text stays
    // as it is.
    const struct {
        std::string problem;
        std::string printed;
    } cases[] = {
        {"--gl wants driver or es2, not 'ES2'", "--gl wants driver or es2, not 'ES2'"},
        {"not '" + std::string(512, 'x') + "'", "not '" + std::string(512, 'x') + "'"},
        {"--at wants times, not '" + longList + "'",
         "--at wants times, not '" + std::string(64, '1') + "... (131072 bytes)'"},
        {"'" + accented + "' and 'b'", "'" + std::string(63, 'a') + "... (565 bytes)' and 'b'"},
        {"an unclosed 'quote", "an unclosed 'quote"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutLongValues(c.problem), c.printed);
    }
    // Through the real program: the message stays a few lines long.
    const VantorRun run = RunVantor({"capture", "--at", longList, "--frames", "f"});
    EXPECT_EQ(run.exit, 2);
    EXPECT_LT(run.err.size(), 600u) << run.err.size();
    EXPECT_NE(run.err.find("(131072 bytes)"), std::string::npos);
}

TEST(CommandLine, HelpForEveryCommandAndAValidCompletionScript) {
    for (const CommandSpec* spec : AllCommandSpecs()) {
        SCOPED_TRACE(spec->path);
        std::vector<std::string> words = {"help"};
        std::vector<std::string> asked;
        const std::string path = spec->path;
        // A path of two words, like "try this", is split at its space, since the tool takes
        // command and subcommand as separate arguments.
        const std::size_t space = path.find(' ');
        words.push_back(path.substr(0, space));
        asked.push_back(path.substr(0, space));
        if (space != std::string::npos) {
            words.push_back(path.substr(space + 1));
            asked.push_back(path.substr(space + 1));
        }
        for (const OptionSpec& option : spec->options) {
            // Rules for every table: a flag, and nothing else, goes without a value name; a word
            // option, and nothing else, has a function for its choices; and %r may stand only
            // where there are bounds to put in its place.
            EXPECT_EQ(option.value == nullptr, option.kind == OptionKind::Flag) << option.name;
            EXPECT_EQ(option.kind == OptionKind::Word, option.words != nullptr) << option.name;
            if (option.kind == OptionKind::WholeNumber) {
                EXPECT_LE(option.low, option.high) << option.name;
            } else {
                EXPECT_EQ(std::string(option.help).find("%r"), std::string::npos) << option.name;
            }
        }
        const VantorRun help = RunVantor(words);
        EXPECT_EQ(help.exit, 0);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the text begins with the usage line.
        EXPECT_EQ(help.out.rfind("usage: vantor " + path, 0), 0u) << help.out;
        EXPECT_EQ(help.out.find("%r"), std::string::npos) << help.out;
        // The two ways of asking, "help X" and "X --help", have to print the same text.
        asked.push_back("--help");
        const VantorRun flag = RunVantor(asked);
        EXPECT_EQ(flag.exit, 0);
        EXPECT_EQ(flag.out, help.out);
    }
    const VantorRun completion = RunVantor({"completion", "bash"});
    ASSERT_EQ(completion.exit, 0);
    const std::string script = TestOutputPath("vantor_completion.bash");
    std::FILE* file = std::fopen(script.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(completion.out.c_str(), file);
    // Closing writes out what is still buffered; bash opens the file by name right after.
    std::fclose(file);
    // With -n bash parses the script without running it, so only its syntax is checked here.
    EXPECT_EQ(std::system(("bash -n " + script).c_str()), 0);
}

// The completion as bash runs it, for the words typed so far (the last is the one
// being completed).
std::string Complete(const std::string& script, const std::string& words) {
    // The words sit inside a single-quoted argument, so they may hold double quotes but no single
    // ones; \"\" is an empty word about to be typed. COMP_CWORD is the index of the last word:
    // "vantor help tex" has 3 words, so 2.
    const std::string command = "bash -c 'source " + script + "; COMP_WORDS=(" + words +
                                "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _vantor; "
                                "echo \"${COMPREPLY[*]}\"'";
    std::FILE* shell = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    // If popen fails the loop never runs, nothing is closed, and the result is an empty string.
    for (std::size_t n;
         shell != nullptr && (n = std::fread(buffer, 1, sizeof buffer, shell)) > 0;) {
        out.append(buffer, n);
    }
    if (shell != nullptr) {
        pclose(shell);
    }
    return out.substr(0, out.find('\n'));
}

TEST(CommandLine, TheCompletionCompletesCommandsHelpAndValues) {
    // A name of its own, so that this test and the syntax check do not write over each other's
    // script.
    const std::string script = TestOutputPath("vantor_completion_run.bash");
    {
        const VantorRun completion = RunVantor({"completion", "bash"});
        ASSERT_EQ(completion.exit, 0);
        std::FILE* file = std::fopen(script.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(completion.out.c_str(), file);
        std::fclose(file);
    }
    // A word already begun narrows the offer to what starts with it, as --vi does to --video. An
    // empty offer is an answer too: capture has no subcommands to follow it.
    const struct {
        const char* words;
        const char* offered;
    } cases[] = {
        {"vantor he", "help"},
        {"vantor help \"\"", "texture image scene capture play bench completion manual display"},
        {"vantor help tex", "texture"},
        {"vantor help texture \"\"", "render watch list ops disasm asm export"},
        {"vantor help scene r", "render"},
        {"vantor help capture \"\"", ""},
        {"vantor scene render a.svx --look \"\"", "dna cube plain"},
        {"vantor capture --vi", "--video"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Complete(script, c.words), c.offered) << c.words;
    }
}

} // namespace
