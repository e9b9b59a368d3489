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

const OptionSpec kOptions[] = {
    {"--size", "N", "a value"},
    {"--light", "L", "a value that may repeat", Completion::None, nullptr, true},
    {"--quiet", nullptr, "a flag"},
    {"-o", "OUT", "where it goes", Completion::File},
};
const OperandSpec kOperands[] = {{"IN"}, {"EXTRA", Completion::File, true}};
const CommandSpec kSpec = {"try this", "[OPTIONS] IN [EXTRA]", "a command for the test", kOptions,
                           kOperands};

struct Parsed {
    ParseOutcome outcome;
    Arguments arguments;
    std::string problem;
};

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
    Parsed p = Parse({"--size=4", "in", "-o", "-", "--light", "a", "--light=b", "--quiet"});
    ASSERT_EQ(p.outcome, ParseOutcome::Run) << p.problem;
    EXPECT_EQ(p.arguments.Value("--size"), "4");
    EXPECT_EQ(p.arguments.Value("-o"), "-"); // standard output, where a format allows it
    EXPECT_EQ(p.arguments.Values("--light"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(p.arguments.Has("--quiet"));
    EXPECT_EQ(p.arguments.Operands(), std::vector<std::string>{"in"});

    // After `--` everything is an operand, also what looks like an option.
    p = Parse({"--size", "2", "--", "--help", "-o"});
    ASSERT_EQ(p.outcome, ParseOutcome::Run) << p.problem;
    EXPECT_EQ(p.arguments.Operands(), (std::vector<std::string>{"--help", "-o"}));
    // A value may start with a dash: it is taken as the option's.
    p = Parse({"--size", "-3", "in"});
    ASSERT_EQ(p.outcome, ParseOutcome::Run) << p.problem;
    EXPECT_EQ(p.arguments.Value("--size"), "-3");
}

TEST(CommandLine, HelpWinsAnywhereBeforeTheEndOfOptions) {
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{"--help"}, {"in", "-h"}, {"--bogus", "--help"}}) {
        EXPECT_EQ(Parse(words).outcome, ParseOutcome::Help);
    }
}

TEST(CommandLine, WrongArgumentsSayWhy) {
    const struct {
        std::vector<std::string> words;
        const char* problem;
    } cases[] = {
        {{"--size", "1", "--size", "2", "in"}, "--size is given more than once"},
        {{"--size=1", "--size=2", "in"}, "--size is given more than once"},
        {{"--quiet=yes", "in"}, "--quiet takes no value"},
        {{"in", "--size"}, "--size needs a value (N)"},
        {{"--colour", "red", "in"}, "unknown option '--colour'"},
        {{"--colour=red", "in"}, "unknown option '--colour'"},
        {{}, "missing IN"},
        {{"a", "b", "c"}, "unexpected 'c'"},
    };
    for (const auto& c : cases) {
        const Parsed p = Parse(c.words);
        EXPECT_EQ(p.outcome, ParseOutcome::Wrong) << c.problem;
        EXPECT_EQ(p.problem, c.problem);
    }
}

// A value echoed in a message is cut when long, never in the middle of a UTF-8
// character; short values and the words around them stay whole.
TEST(CommandLine, LongValuesInMessagesAreCut) {
    const std::string longList(131072, '1');
    const std::string accented = std::string(63, 'a') + "\xC3\xA9" + std::string(500, 'b');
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
        const std::size_t space = path.find(' ');
        words.push_back(path.substr(0, space));
        asked.push_back(path.substr(0, space));
        if (space != std::string::npos) {
            words.push_back(path.substr(space + 1));
            asked.push_back(path.substr(space + 1));
        }
        const VantorRun help = RunVantor(words);
        EXPECT_EQ(help.exit, 0);
        EXPECT_EQ(help.out.rfind("usage: vantor " + path, 0), 0u) << help.out;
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
    std::fclose(file);
    EXPECT_EQ(std::system(("bash -n " + script).c_str()), 0);
}

// The completion as bash runs it, for the words typed so far (the last is the one
// being completed).
std::string Complete(const std::string& script, const std::string& words) {
    const std::string command = "bash -c 'source " + script + "; COMP_WORDS=(" + words +
                                "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _vantor; "
                                "echo \"${COMPREPLY[*]}\"'";
    std::FILE* shell = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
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
    const std::string script = TestOutputPath("vantor_completion_run.bash");
    {
        const VantorRun completion = RunVantor({"completion", "bash"});
        ASSERT_EQ(completion.exit, 0);
        std::FILE* file = std::fopen(script.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(completion.out.c_str(), file);
        std::fclose(file);
    }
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
