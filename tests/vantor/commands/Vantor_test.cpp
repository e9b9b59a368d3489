// vantor's own command line: help, version and what it does with a command it
// does not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Vantor.h"

namespace {

const char kHelp[] = "usage: vantor COMMAND [ARGS...]\n"
                     "\n"
                     "The maker's tool for the Brevanti show.\n"
                     "\n"
                     "commands:\n"
                     "  texture SUBCOMMAND ...         run, watch, read and write texture "
                     "scripts\n"
                     "  image dump|convert ...         read TGA and JPEG pictures\n"
                     "  scene dump|from-obj|render ... read, make and draw SVX scene files\n"
                     "  capture [--fps N] ... --video F.mp4  play the show offscreen: frames, "
                     "sound, video\n"
                     "  play [--seek T] [--fps N] ...  the show in a window: seek, pause, step, "
                     "reload\n"
                     "  display                        whether the show has a display here\n"
                     "  bench [all|textures|show|capture]  time the textures, the show, a capture\n"
                     "  completion bash                the bash completion script\n"
                     "\n"
                     "  help COMMAND [SUBCOMMAND]   the usage of a command (also COMMAND --help)\n"
                     "  --help       this text\n"
                     "  --version    the tool's version\n";

TEST(Vantor, HelpGoesToStandardOutputWhenAskedForAndToErrorsOtherwise) {
    for (const char* ask : {"--help", "-h", "help"}) {
        const VantorRun run = RunVantor({ask});
        EXPECT_EQ(run.exit, 0) << ask;
        EXPECT_EQ(run.out, kHelp) << ask;
        EXPECT_EQ(run.err, "") << ask;
    }
    const VantorRun bare = RunVantor({});
    EXPECT_EQ(bare.exit, 2);
    EXPECT_EQ(bare.out, "");
    EXPECT_EQ(bare.err, kHelp);
}

TEST(Vantor, VersionAndUnknownCommand) {
    const VantorRun version = RunVantor({"--version"});
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out, "vantor " BREVANTI_VERSION "\n");

    const VantorRun unknown = RunVantor({"frobnicate", "x"});
    EXPECT_EQ(unknown.exit, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "vantor: unknown command 'frobnicate' (try vantor --help)\n");
}

// The program is only the dispatch over the same commands.
TEST(Vantor, TheProgramPrintsWhatTheCommandsPrint) {
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--help"}, {"texture", "list"}, {"image"}}) {
        const VantorRun here = RunVantor(arguments);
        const VantorRun program = RunVantorProgram(arguments);
        EXPECT_EQ(program.exit, here.exit) << arguments[0];
        EXPECT_EQ(program.out, here.out) << arguments[0];
        EXPECT_EQ(program.err, here.err) << arguments[0];
    }
}

} // namespace
