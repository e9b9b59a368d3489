// The habits of `vantor texture`'s command lines, one table per behaviour: help,
// wrong arguments, failures with the system's reason, the option forms, standard
// output and quiet runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestFiles.h"
#include "support/Vantor.h"
#include "texture/StoredScripts.h"

namespace {

namespace fs = std::filesystem;

// The help test loops over this list. The usage line expected from a bare "vantor texture" and the
// word list expected in the completion script spell the same names out by hand in this order, so a
// subcommand added, dropped or moved here has to change in those strings too.
const char* const kSubcommands[] = {"render", "watch", "list", "ops", "disasm", "asm", "export"};

// The tests below share this one folder, so each gives its files names of its own; those that must
// prove a file came from their own run remove it first.
fs::path OutputDir() {
    return TestFolder("vantor_texture_habits");
}

// Turns captured output into the type ReadBytes returns, so the two compare directly. The iterator
// pair copies by the string's length, so zero bytes inside a picture or a script do not cut it
// short.
std::vector<u8> Bytes(const std::string& text) {
    return std::vector<u8>(text.begin(), text.end());
}

// Runs the program again at each call and hands back its standard output alone; the exit code is
// left to the help test. An empty result therefore shows up as a failed comparison in the caller.
std::string Usage(const std::string& subcommand) {
    return RunVantor({"texture", subcommand, "--help"}).out;
}

TEST(VantorTextureHabits, EveryWayOfAskingForHelpPrintsTheUsageAndExitsZero) {
    for (const char* sub : kSubcommands) {
        SCOPED_TRACE(sub);
        const std::string usage = Usage(sub);
        // rfind with position 0 can match at the very start or not at all, which makes this a
        // starts-with check. It anchors the loop below, which compares the program's help with the
        // program's own help and would accept any text that is the same each time.
        ASSERT_EQ(usage.rfind(std::string("usage: vantor texture ") + sub + " ", 0), 0u) << usage;
        // The last row puts an unknown script name and an unknown option ahead of --help, so the
        // arguments have to be searched for a help request before a mistake among them is
        // reported.
        for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
                 {"texture", sub, "--help"},
                 {"texture", sub, "-h"},
                 {"help", "texture", sub},
                 // Help wins over arguments that are wrong.
                 {"texture", sub, "--stored", "NoSuchScript", "--frobnicate", "--help"},
             }) {
            const VantorRun run = RunVantor(words);
            EXPECT_EQ(run.exit, 0) << testing::PrintToString(words);
            EXPECT_EQ(run.out, usage) << testing::PrintToString(words);
            EXPECT_EQ(run.err, "") << testing::PrintToString(words);
        }
    }
    // The group's usage names every subcommand, on standard output when asked for.
    const VantorRun group = RunVantor({"texture", "--help"});
    EXPECT_EQ(group.exit, 0);
    EXPECT_EQ(RunVantor({"help", "texture"}).out, group.out);
    for (const char* sub : kSubcommands) {
        // The space after the name keeps a longer word that begins with the same letters from
        // counting as a match.
        EXPECT_NE(group.out.find(std::string("vantor texture ") + sub + " "), std::string::npos)
            << sub << "\n"
            << group.out;
    }
    // Without one it says which there are, in three lines.
    const VantorRun bare = RunVantor({"texture"});
    // A missing subcommand is a wrong command line, so the same group that answers --help with 0
    // on standard output gives 2 here and writes to standard error.
    EXPECT_EQ(bare.exit, 2);
    EXPECT_EQ(bare.out, "");
    EXPECT_EQ(bare.err, "vantor texture: say which: render, watch, list, ops, disasm, asm, export\n"
                        "usage: vantor texture render|watch|list|ops|disasm|asm|export ...\n"
                        "try 'vantor help texture'\n");
}

// Every wrong argument: "vantor texture SUB: reason", that subcommand's usage line
// and where the rest is, on standard error; nothing on standard output, exit 2, no
// file written.
TEST(VantorTextureHabits, WrongArgumentsGetTheReasonAndTheUsageAndExitTwo) {
    // Rows that need a valid output name share this path. It ends in .png because one row checks
    // that --format tga is turned down for disagreeing with that ending.
    const std::string out = (OutputDir() / "never.png").string();
    struct Case {
        // The first word must be the subcommand: the loop builds the expected prefix, the usage
        // line and the closing hint from it.
        std::vector<std::string> words; // after "texture"
        // A std::string, as one row joins the output path into its text at run time. Positions in
        // the --hex reasons count from 1 and include blanks: in "0A 0" the lone digit comes after
        // two digits and a space, so it is character 4.
        std::string reason;
    } cases[] = {
        {{"render", "--hex", "zz", "-o", out}, "--hex: 'z' at character 1 is not a hex digit"},
        {{"render", "--hex", "0A 0", "-o", out}, "--hex: character 4 starts a byte of one digit"},
        {{"render", "--stored", "SoftSpotScript"}, "say where the picture goes with -o OUT"},
        {{"render", "-o", out}, "say which script with --stored, --script, --asm or --hex"},
        {{"render", "--stored", "SoftSpotScript", "--hex", "00", "-o", out},
         "give only one of --stored, --script, --asm or --hex"},
        {{"render", "--stored", "SoftSpotScript", "--stored", "SoftSpotScript", "-o", out},
         "--stored is given more than once"},
        {{"render", "--stored", "NoSuchScript", "-o", out},
         "no stored script is called 'NoSuchScript' (vantor texture list)"},
        {{"render", "--stored", "SoftSpotScript", "--layer=9", "-o", out},
         "--layer '9' is not one of 0..5"},
        {{"render", "--stored", "SoftSpotScript", "-o", "picture.bmp"},
         "'picture.bmp' must end in .png, .tga or .raw (or give --format)"},
        {{"render", "--stored", "SoftSpotScript", "--format", "bmp", "-o", "-"},
         "--format 'bmp' is not png, tga or raw"},
        {{"render", "--stored", "SoftSpotScript", "--format", "tga", "-o", out},
         "--format tga does not agree with the ending of '" + out + "'"},
        {{"render", "--stored", "SoftSpotScript", "--frobnicate", "-o", out},
         "unknown option '--frobnicate'"},
        {{"render", "--stored", "SoftSpotScript", "-o", out, "extra"}, "unexpected 'extra'"},
        {{"render", "--stored"}, "--stored needs a value (NAME)"},
        {{"render", "--stored", "SoftSpotScript", "--quiet=yes", "-o", out},
         "--quiet takes no value"},
        {{"disasm"}, "say which script with --stored, --script, --asm or --hex"},
        {{"disasm", "--stored", "SoftSpotScript", "-o", out}, "unknown option '-o'"},
        {{"list", "extra"}, "unexpected 'extra'"},
        {{"list", "--json", "--json"}, "--json is given more than once"},
        {{"ops", "--bits"}, "unknown option '--bits'"},
        {{"asm", "-o", out}, "missing IN.txt"},
        {{"asm", "in.txt"}, "say where the script goes with -o OUT"},
        {{"export", "-o", out}, "say which script with --stored NAME"},
        {{"export", "--stored", "Nope", "-o", out},
         "no stored script is called 'Nope' (vantor texture list)"},
        {{"watch", "--asm", "a.txt", "-o", "-"},
         "watch writes a file again and again: give file names"},
        {{"watch", "--asm", "a.txt", "-o", "a.bmp"}, "'a.bmp' must end in .png, .tga or .raw"},
        {{"watch", "--stored", "SoftSpotScript", "-o", out}, "unknown option '--stored'"},
        {{"watch", "--script", "a", "--asm", "b", "-o", out},
         "give only one of --script, --asm or --hex"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"texture"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const std::string line = testing::PrintToString(words);
        // Clears what an earlier row or run may have left, so that a file found after the run was
        // written by this row. Removing a file that is not there is no error.
        fs::remove(out);
        const VantorRun run = RunVantor(words);
        EXPECT_EQ(run.exit, 2) << line;
        EXPECT_EQ(run.out, "") << line;
        const std::string usage = Usage(c.words[0]);
        // The + 1 keeps the newline, so the piece is the whole first line of the usage. If the
        // usage came back empty, find would give npos, npos + 1 wraps to 0, and the comparison
        // fails for want of the usage line rather than throwing.
        EXPECT_EQ(run.err, "vantor texture " + c.words[0] + ": " + c.reason + "\n" +
                               usage.substr(0, usage.find('\n') + 1) + "try 'vantor help texture " +
                               c.words[0] + "'\n")
            << line;
        EXPECT_FALSE(fs::exists(out)) << line;
    }
}

// What cannot be read or written gets the system's reason, after the one prefix,
// and exit 1.
TEST(VantorTextureHabits, FilesThatCannotBeReadOrWrittenSayWhy) {
    struct Case {
        std::vector<std::string> words;
        // The whole of standard error, prefix and newline included, unlike the bare reason in the
        // table of wrong arguments. The texts hold as long as /nonexistent does not exist, since
        // the reason is the system's own wording for a missing file.
        const char* err;
    } cases[] = {
        {{"render", "--stored", "SoftSpotScript", "-o", "/nonexistent/dir/a.png"},
         "vantor texture render: cannot write '/nonexistent/dir/a.png': No such file or "
         "directory\n"},
        {{"render", "--stored", "SoftSpotScript", "-o", "/nonexistent/dir/a.raw"},
         "vantor texture render: cannot write '/nonexistent/dir/a.raw': No such file or "
         "directory\n"},
        {{"render", "--asm", "/nonexistent/a.txt", "-o", "a.png"},
         "vantor texture render: cannot read '/nonexistent/a.txt': No such file or directory\n"},
        {{"disasm", "--script", "/nonexistent/a.bin"},
         "vantor texture disasm: cannot read '/nonexistent/a.bin': No such file or directory\n"},
        {{"export", "--stored", "SoftSpotScript", "-o", "/nonexistent/a.bin"},
         "vantor texture export: cannot write '/nonexistent/a.bin': No such file or "
         "directory\n"},
        {{"asm", "/nonexistent/a.txt", "-o", "a.bin"},
         "vantor texture asm: cannot read '/nonexistent/a.txt': No such file or directory\n"},
        {{"watch", "--asm", "/nonexistent/a.txt", "-o", "a.png"},
         "vantor texture watch: cannot read '/nonexistent/a.txt': No such file or directory\n"},
        {{"watch", "--hex", "0A 00 00 00", "-o", "a.png"},
         "vantor texture watch: cannot read '0A 00 00 00': No such file or directory (watch --hex "
         "takes a file of hex pairs)\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"texture"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        // The watch rows run through here as well: an input that cannot be read at the start has
        // to end the command with 1 instead of being waited for. With watch, the value of --hex is
        // a file name, which is why a row of hex pairs is reported as a missing file.
        const VantorRun run = RunVantor(words);
        EXPECT_EQ(run.exit, 1) << testing::PrintToString(words);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

// --opt=value and --opt value, any case of ending, `--` before an operand that
// looks like an option.
TEST(VantorTextureHabits, OptionFormsAndEndingsInAnyCase) {
    const fs::path raw = OutputDir() / "joined.RAW";
    fs::remove(raw);
    // Three options are joined to their values with '=' while -o takes the next word, so both
    // forms meet in one command. The format raw must also be seen to agree with the ending .RAW.
    const VantorRun joined = RunVantor({"texture", "render", "--stored=SoftSpotScript", "--layer=0",
                                        "--format=raw", "-o", raw.string()});
    ASSERT_EQ(joined.exit, 0) << joined.err;
    // 256 x 256 pixels of 4 bytes are 262144, and with the 8 further bytes of the raw format the
    // file has 262152.
    EXPECT_EQ(ReadBytes(raw).size(), 8u + 256 * 256 * 4);

    const fs::path upper = OutputDir() / "spot.PnG";
    fs::remove(upper);
    // No --format here, so the format has to come from the mixed-case ending.
    ASSERT_EQ(
        RunVantor({"texture", "render", "--stored", "SoftSpotScript", "-o", upper.string()}).exit,
        0);
    const std::vector<u8> png = ReadBytes(upper);
    // Must stop the test on failure, as the next check reads bytes 1 to 3 and would run past the
    // end of a shorter file.
    ASSERT_GT(png.size(), 8u);
    // A PNG file opens with one byte that is not text, then these three letters, hence the start
    // at 1.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");

    // The test runs in the build folder; the file's name begins with a dash.
    const std::string dashed = "-texture-habits-dash.txt";
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the program reads it.
    std::ofstream(dashed) << "Invert -> layer 0, all channels\n";
    const fs::path bin = OutputDir() / "dash.bin";
    // The name has to stay relative: with a folder in front, the word would no longer begin with a
    // dash and would not put "--" to the test.
    const VantorRun ended = RunVantor({"texture", "asm", "-o", bin.string(), "--", dashed});
    // Comes before the assertion, which would leave the function on failure and the file in the
    // working directory.
    fs::remove(dashed);
    ASSERT_EQ(ended.exit, 0) << ended.err;
    // The length word comes first, low byte first, and counts the 2 bytes of Invert that follow
    // it, not its own 4.
    EXPECT_EQ(ReadBytes(bin), (std::vector<u8>{2, 0, 0, 0, 20, 0xE0}));
}

// -o - writes to standard output, the same bytes a file gets.
TEST(VantorTextureHabits, DashWritesToStandardOutput) {
    const fs::path raw = OutputDir() / "spot.raw";
    ASSERT_EQ(
        RunVantor({"texture", "render", "--stored", "SoftSpotScript", "-o", raw.string()}).exit, 0);
    // A dash has no ending to tell the format from, so raw must be asked for; the PNG run further
    // down leaves --format out and gets PNG.
    const VantorRun rawOut = RunVantor(
        {"texture", "render", "--stored", "SoftSpotScript", "--format", "raw", "-o", "-"});
    EXPECT_EQ(rawOut.exit, 0) << rawOut.err;
    EXPECT_EQ(Bytes(rawOut.out), ReadBytes(raw));

    const fs::path png = OutputDir() / "spot.png";
    ASSERT_EQ(
        RunVantor({"texture", "render", "--stored", "SoftSpotScript", "-o", png.string()}).exit, 0);
    const VantorRun pngOut =
        RunVantor({"texture", "render", "--stored", "SoftSpotScript", "-o", "-"});
    EXPECT_EQ(pngOut.exit, 0) << pngOut.err;
    EXPECT_EQ(Bytes(pngOut.out), ReadBytes(png));

    const VantorRun exported =
        RunVantor({"texture", "export", "--stored", "SoftSpotScript", "-o", "-"});
    EXPECT_EQ(exported.exit, 0);
    // sizeof gives the size of the whole array, its length word included, so export has to hand
    // over the stored bytes unchanged.
    EXPECT_EQ(Bytes(exported.out),
              std::vector<u8>(SoftSpotScript, SoftSpotScript + sizeof SoftSpotScript));

    const fs::path text = OutputDir() / "spot.txt";
    // A listing without --bits is enough, because this script holds no Bitmap whose rows asm would
    // miss. The temporary stream closes the file before asm opens it.
    std::ofstream(text) << RunVantor({"texture", "disasm", "--stored", "SoftSpotScript"}).out;
    const VantorRun assembled = RunVantor({"texture", "asm", text.string(), "-o", "-"});
    EXPECT_EQ(assembled.exit, 0) << assembled.err;
    EXPECT_EQ(Bytes(assembled.out), Bytes(exported.out));
}

// Bytes after the end the length word gives are a warning, which --quiet drops;
// the listing is the same either way.
TEST(VantorTextureHabits, BytesAfterTheEndAreAWarningThatQuietDrops) {
    // The bytes of SoftSpotScript written out. The length word is 0x10, so 16 bytes follow its own
    // 4 and the script ends after byte 20, the number both warnings name.
    const std::string spot = "10 00 00 00 02 E0 11 02 00 FF FF FF FF 00 00 00 14 20 E0 64";
    const VantorRun plain = RunVantor({"texture", "disasm", "--stored", "SoftSpotScript"});
    // The appended text begins with a blank so that its first pair stands apart from the last pair
    // of the script.
    const VantorRun loud = RunVantor({"texture", "disasm", "--hex", spot + " 01 02 03"});
    EXPECT_EQ(loud.exit, 0);
    EXPECT_EQ(loud.out, plain.out);
    EXPECT_EQ(loud.err, "vantor texture disasm: warning: 3 bytes after byte 20, where the length "
                        "word ends the script, are not part of it\n");
    const VantorRun quiet =
        RunVantor({"texture", "disasm", "--quiet", "--hex", spot + " 01 02 03"});
    EXPECT_EQ(quiet.exit, 0);
    EXPECT_EQ(quiet.out, plain.out);
    EXPECT_EQ(quiet.err, "");

    const fs::path png = OutputDir() / "trailing.png";
    const VantorRun render =
        RunVantor({"texture", "render", "--hex", spot + " 01", "-o", png.string()});
    // Bytes left over do not fail a render either: the warning goes to standard error and the exit
    // code stays 0.
    EXPECT_EQ(render.exit, 0);
    EXPECT_EQ(render.err, "vantor texture render: warning: 1 byte after byte 20, where the "
                          "length word ends the script, are not part of it\n");
}

// The completion script is made from the same tables: it offers every texture
// subcommand, and each one's options.
TEST(VantorTextureHabits, CompletionOffersTheSubcommandsAndTheirOptions) {
    const VantorRun completion = RunVantor({"completion", "bash"});
    ASSERT_EQ(completion.exit, 0);
    // The closing quote after export is part of the search, so a subcommand added at the end of
    // the list fails here until this text names it.
    EXPECT_NE(completion.out.find("'texture') COMPREPLY=($(compgen -W 'render watch list ops "
                                  "disasm asm export'"),
              std::string::npos)
        << completion.out;
    // Left open after the first name, so scripts stored after it can change without touching this
    // test.
    EXPECT_NE(completion.out.find("'--stored') COMPREPLY=($(compgen -W 'PaleBluePlasmaScript"),
              std::string::npos);
    // The options must stand in exactly this order with single blanks between them, so moving one
    // in the program's table fails here too.
    EXPECT_NE(completion.out.find("--help --stored --script --asm --hex --bits --json --quiet"),
              std::string::npos);
}

} // namespace
