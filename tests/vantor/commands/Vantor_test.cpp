// vantor's own command line: help, version and what it does with a command it
// does not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Vantor.h"

namespace {

// Holds the top level of the vantor tool to exact text, exit codes and streams. Help that was
// asked for goes to standard output with exit 0; missing or wrong arguments exit with 2, print to
// standard error and leave standard output empty. The tests go through RunVantor, and the last one
// sends the same arguments through RunVantorProgram as well and expects equal results. The usage
// text is spelt out here in full, so a change to the printed list has to be made here too.
const char kHelp[] = "usage: vantor COMMAND [ARGS...]\n"
                     "\n"
                     "The maker's tool for the Brevanti show.\n"
                     "\n"
                     "commands:\n"
                     "  texture SUBCOMMAND ...         run, watch, read and write texture "
                     "scripts\n"
                     "  image dump|convert ...         read TGA and JPEG, convert PNG too\n"
                     "  scene dump|from-obj|render ... read, make and draw SVX scene files\n"
                     "  capture [--fps N] ... --video F.mp4  play the show offscreen: frames, "
                     "sound, video\n"
                     "  play [--seek T] [--fps N] ...  the show in a window: seek, pause, step, "
                     "reload\n"
                     "  display                        whether the show has a display here\n"
                     "  bench [all|textures|show|capture]  time the textures, the show, a capture\n"
                     "  completion bash                the bash completion script\n"
                     "  manual vantor|brevanti         the manual pages, in roff\n"
                     "\n"
                     "  help COMMAND [SUBCOMMAND]   the usage of a command (also COMMAND --help)\n"
                     "  --help       this text\n"
                     "  --version    the tool's version\n";

TEST(Vantor, HelpGoesToStandardOutputWhenAskedForAndToErrorsOtherwise) {
    // Three ways to ask, one answer, compared byte for byte: even the padding between the columns
    // counts.
    for (const char* ask : {"--help", "-h", "help"}) {
        const VantorRun run = RunVantor({ask});
        EXPECT_EQ(run.exit, 0) << ask;
        EXPECT_EQ(run.out, kHelp) << ask;
        EXPECT_EQ(run.err, "") << ask;
    }
    // Without a command the same text goes to the other stream and the exit is 2, so a script that
    // left the command out sees a failure and gets no output to misread.
    const VantorRun bare = RunVantor({});
    EXPECT_EQ(bare.exit, 2);
    EXPECT_EQ(bare.out, "");
    EXPECT_EQ(bare.err, kHelp);
}

TEST(Vantor, VersionAndUnknownCommand) {
    const VantorRun version = RunVantor({"--version"});
    EXPECT_EQ(version.exit, 0);
    // The macro has to be a string literal, since the compiler joins it with the literals on
    // either side. The expected version thus follows the build and needs no edit here.
    EXPECT_EQ(version.out, "vantor " BREVANTI_VERSION "\n");
}

// A wrong argument at any level of the tool is three lines: the reason, with the
// name most likely meant when one is close; the usage line of the level at fault;
// and where the whole usage is.
TEST(Vantor, WrongArgumentsSayWhyTheUsageLineAndWhereToLookAtEveryLevel) {
    // The usage line of capture is taken from its own help, as the first line there, so that new
    // options do not have to be copied into the table below.
    const std::string capture = RunVantor({"capture", "--help"}).out;
    // The place of the mistake decides the prefix and the hint: a wrong command is reported by
    // "vantor", a wrong subcommand by "vantor scene", a wrong option by "vantor capture". A near
    // miss such as captrue gets a suggestion, while frobnicate is close to nothing and gets none.
    // After help the words are judged together, so "textrue render" is matched with the full name
    // "texture render". A stored script that does not exist counts as a wrong argument as well.
    const struct {
        std::vector<std::string> words;
        std::string reason; // the first line
        std::string usage;  // the second
        std::string more;   // the third
    } cases[] = {
        {{"frobnicate", "x"},
         "vantor: unknown command 'frobnicate'",
         "usage: vantor COMMAND [ARGS...]",
         "try 'vantor help'"},
        {{"captrue"},
         "vantor: unknown command 'captrue' (did you mean capture?)",
         "usage: vantor COMMAND [ARGS...]",
         "try 'vantor help'"},
        {{"--verison"},
         "vantor: unknown option '--verison' (did you mean --version?)",
         "usage: vantor COMMAND [ARGS...]",
         "try 'vantor help'"},
        {{"capture", "--vidoe", "x.mp4"},
         "vantor capture: unknown option '--vidoe' (did you mean --video?)",
         capture.substr(0, capture.find('\n')),
         "try 'vantor help capture'"},
        {{"scene", "rendr", "a.svx"},
         "vantor scene: unknown subcommand 'rendr' (did you mean render?)",
         "usage: vantor scene dump|from-obj|render ...",
         "try 'vantor help scene'"},
        {{"image"},
         "vantor image: say which: dump, convert",
         "usage: vantor image dump|convert ...",
         "try 'vantor help image'"},
        {{"texture", "export", "--stored", "SoftSpot", "-o", "x.bin"},
         "vantor texture export: no stored script is called 'SoftSpot' (did you mean "
         "SoftSpotScript?)",
         "usage: vantor texture export --stored NAME -o OUT",
         "try 'vantor help texture export'"},
        {{"help", "textrue", "render"},
         "vantor help: no command 'textrue render' (did you mean texture render?)",
         "usage: vantor help [COMMAND [SUBCOMMAND]]",
         "try 'vantor help'"},
        {{"help", "image", "frobnicate"},
         "vantor help: no command 'image frobnicate'",
         "usage: vantor help [COMMAND [SUBCOMMAND]]",
         "try 'vantor help'"},
        {{"help", "texture", "rnder"},
         "vantor help: no command 'texture rnder' (did you mean texture render?)",
         "usage: vantor help [COMMAND [SUBCOMMAND]]",
         "try 'vantor help'"},
        // The command is there; the word after it is what is wrong.
        {{"help", "image", "convert", "extra"},
         "vantor help: unexpected 'extra' after 'image convert'",
         "usage: vantor help [COMMAND [SUBCOMMAND]]",
         "try 'vantor help'"},
    };
    for (const auto& c : cases) {
        const VantorRun run = RunVantor(c.words);
        const std::string line = testing::PrintToString(c.words);
        EXPECT_EQ(run.exit, 2) << line;
        EXPECT_EQ(run.out, "") << line;
        // The whole of standard error is compared, so a fourth line, or one of them missing, fails
        // the row.
        EXPECT_EQ(run.err, c.reason + "\n" + c.usage + "\n" + c.more + "\n") << line;
    }
}

// help is a command too: its own usage, as any other's.
TEST(Vantor, HelpOnHelpIsItsUsage) {
    // The second help is the command asked about: the answer is its own two lines, not the full
    // list that help alone prints.
    const VantorRun run = RunVantor({"help", "help"});
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.out, "usage: vantor help [COMMAND [SUBCOMMAND]]\n"
                       "the usage of a command (also COMMAND --help)\n");
    EXPECT_EQ(run.err, "");
}

// The program is only the dispatch over the same commands.
TEST(Vantor, TheProgramPrintsWhatTheCommandsPrint) {
    // One text that is fixed, one list that a command makes, and one failure that writes to
    // standard error. No expected text is given: the run through RunVantor is the measure for the
    // program.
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
