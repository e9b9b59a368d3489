// vantor bench's command lines and what the texture figures look like, in the
// test process; the figures of the show and of a capture need the program
// (BenchCommand_gltest.cpp). No figure is held to a speed here.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/JsonRead.h"
#include "support/Vantor.h"
#include "texture/StoredScripts.h"

namespace {

// Checks the text and JSON forms of `bench textures`, then the errors and help of the whole
// `bench` group. Lines splits captured output so that tests can address it by row; a final newline
// adds no empty entry. TimingNames builds the expected row names from the stored scripts
// themselves, and both texture tests compare against it in order. The remaining tests compare
// messages and usage text, with exit code 2 for wrong arguments and 0 for help.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Order matters, because both callers compare by index: the scripts as kStoredScripts lists them,
// then the total. A script added to that table is expected in the output without a change here.
std::vector<std::string> TimingNames() {
    std::vector<std::string> names;
    for (const StoredScript& stored : kStoredScripts) {
        names.push_back(std::string("Texture/") + stored.name);
    }
    names.push_back("Texture/AllTenStoredScripts");
    return names;
}

TEST(VantorBench, TexturesPrintTheirTableAsBefore) {
    const VantorRun run = RunVantor({"bench", "textures", "--repeat", "1"});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    const std::vector<std::string> names = TimingNames();
    // One header line stands above the rows, which is why row `i` is read from `lines[i + 1]`
    // below.
    ASSERT_EQ(lines.size(), names.size() + 1) << run.out;
    EXPECT_EQ(lines[0], "Benchmark                               mean ms    fastest     runs");
    for (std::size_t i = 0; i < names.size(); ++i) {
        char name[64] = {};
        double mean = -1;
        double fastest = -1;
        int runs = 0;
        // `%63s` leaves room for the terminating null in the 64 bytes. A result of 4 means that
        // the name and all three numbers were read, so the starting values of -1 and 0 cannot
        // reach the checks below.
        ASSERT_EQ(
            std::sscanf(lines[i + 1].c_str(), "%63s %lf %lf %d", name, &mean, &fastest, &runs), 4)
            << lines[i + 1];
        EXPECT_EQ(name, names[i]);
        // Equal length with the header shows that the padding held, which `sscanf` cannot tell
        // because it skips any run of spaces.
        EXPECT_EQ(lines[i + 1].size(), lines[0].size()) << "columns of row " << i;
        EXPECT_GE(mean, fastest);
        EXPECT_GE(fastest, 0.0);
        EXPECT_EQ(runs, 1);
    }
}

// Gives the count as `--repeat=2`, where the table test passes it as a separate word, so both
// spellings are covered.
TEST(VantorBench, TexturesAsOneJsonObject) {
    const VantorRun run = RunVantor({"bench", "textures", "--repeat=2", "--json"});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The whole object must be on one line, so that a script can read it as a single record.
    ASSERT_EQ(Lines(run.out).size(), 1u) << run.out;
    JsonValue json;
    std::string problem;
    ASSERT_TRUE(ReadJson(run.out, &json, &problem)) << problem << "\n" << run.out;
    ASSERT_TRUE(json.Is(JsonValue::Kind::Object));
    EXPECT_GE(json["machine"]["cores"].number, 1.0);
    EXPECT_TRUE(json["machine"].Has("lpNumThreads"));
    const JsonValue& textures = json["textures"];
    EXPECT_EQ(textures["repeat"].number, 2.0);
    const std::vector<std::string> names = TimingNames();
    ASSERT_EQ(textures["timings"].items.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const JsonValue& timing = textures["timings"].items[i];
        EXPECT_EQ(timing["name"].text, names[i]);
        ASSERT_TRUE(timing["meanMs"].Is(JsonValue::Kind::Number)) << names[i];
        ASSERT_TRUE(timing["fastestMs"].Is(JsonValue::Kind::Number)) << names[i];
        EXPECT_GE(timing["meanMs"].number, timing["fastestMs"].number) << names[i];
    }
    // Counts the top-level keys, so running one subcommand must not bring in the sections of the
    // others, such as `show` or `capture`.
    EXPECT_EQ(json.members.size(), 2u) << "machine and textures only";
}

// One rejected command line, with the two lines of standard error that the test checks.
struct WrongLine {
    std::vector<std::string> arguments; // after "vantor bench"
    std::string firstLine;              // of standard error
    std::string usageOf;                // the usage that follows it
};

TEST(VantorBench, WrongArgumentsSayWhyAndExit2) {
    // Several values lie just outside their range: 0 below 1, 5 above 4 and 1001 above 1000.
    // `--fps=` has an empty value, which is reported as '' and not taken as a missing one.
    // `capture` refuses `--scale`, though `show` accepts it, so options belong to each subcommand.
    const WrongLine cases[] = {
        {{"textures", "--repeat", "0"},
         "vantor bench textures: --repeat wants a whole number from 1 to 100000, not '0'",
         "bench textures"},
        {{"show", "--scale", "5"},
         "vantor bench show: --scale wants a whole number from 1 to 4, "
         "not '5'",
         "bench show"},
        {{"show", "--frames", "ten"},
         "vantor bench show: --frames wants a whole number from 1 to 100000, not 'ten'",
         "bench show"},
        {{"show", "--fps="},
         "vantor bench show: --fps wants a whole number from 1 to 1000, not ''",
         "bench show"},
        {{"capture", "--fps", "1001"},
         "vantor bench capture: --fps wants a whole number from 1 to 1000, not '1001'",
         "bench capture"},
        {{"capture", "--scale", "2"},
         "vantor bench capture: unknown option '--scale'",
         "bench capture"},
        {{"textures", "--json=yes"},
         "vantor bench textures: --json takes no value",
         "bench textures"},
        {{"all", "extra"}, "vantor bench all: unexpected 'extra'", "bench all"},
        // Plain `vantor bench` is `bench all`.
        {{"--repeat", "0"},
         "vantor bench all: --repeat wants a whole number from 1 to 100000, not '0'",
         "bench all"},
        {{"--json", "--json"}, "vantor bench all: --json is given more than once", "bench all"},
    };
    for (const WrongLine& wrong : cases) {
        std::vector<std::string> arguments = {"bench"};
        arguments.insert(arguments.end(), wrong.arguments.begin(), wrong.arguments.end());
        const VantorRun run = RunVantor(arguments);
        EXPECT_EQ(run.exit, 2) << wrong.firstLine;
        EXPECT_EQ(run.out, "") << wrong.firstLine;
        const std::vector<std::string> lines = Lines(run.err);
        // Both lines are indexed next, so a shorter output must end the test here.
        ASSERT_GE(lines.size(), 2u) << run.err;
        EXPECT_EQ(lines[0], wrong.firstLine);
        // The trailing space makes the subcommand's name match as a whole word, and the options
        // after it are left open.
        EXPECT_EQ(lines[1].rfind("usage: vantor " + wrong.usageOf + " ", 0), 0u) << lines[1];
    }
}

TEST(VantorBench, AnUnknownSubcommandGetsTheGroupsUsage) {
    const VantorRun run = RunVantor({"bench", "frobnicate"});
    EXPECT_EQ(run.exit, 2);
    EXPECT_EQ(run.out, "");
    // The whole of standard error is compared, unlike in the table above. With no subcommand
    // recognised, the usage shown is that of the group.
    EXPECT_EQ(run.err, "vantor bench: unknown subcommand 'frobnicate'\n"
                       "usage: vantor bench all|textures|show|capture ...\n"
                       "try 'vantor help bench'\n");
}

TEST(VantorBench, HelpForTheGroupAndEachSubcommand) {
    const VantorRun group = RunVantor({"bench", "--help"});
    EXPECT_EQ(group.exit, 0);
    EXPECT_EQ(group.err, "");
    const std::vector<std::string> lines = Lines(group.out);
    ASSERT_GE(lines.size(), 4u) << group.out;
    EXPECT_EQ(lines[0], "usage: vantor bench all [--repeat N] [--fps N] [--frames N] [--json]");
    EXPECT_EQ(lines[1], "       vantor bench textures [--repeat N] [--json]");
    EXPECT_EQ(lines[2], "       vantor bench show [--scale N] [--fps N] [--frames N] [--json]");
    EXPECT_EQ(lines[3], "       vantor bench capture [--fps N] [--json]");
    for (const char* subcommand : {"all", "textures", "show", "capture"}) {
        const VantorRun asked = RunVantor({"bench", subcommand, "--help"});
        EXPECT_EQ(asked.exit, 0) << subcommand;
        EXPECT_EQ(asked.out.rfind(std::string("usage: vantor bench ") + subcommand + " ", 0), 0u)
            << asked.out;
        // `help bench X` and `bench X --help` must print the same text, so the two ways of asking
        // cannot drift apart.
        EXPECT_EQ(RunVantor({"help", "bench", subcommand}).out, asked.out) << subcommand;
    }
    // The bash completion script must have a `case` branch for `bench show`, which shows that
    // completion reaches the subcommands and not only `bench`.
    EXPECT_NE(RunVantor({"completion", "bash"}).out.find("'bench show') path="), std::string::npos);
}

} // namespace
