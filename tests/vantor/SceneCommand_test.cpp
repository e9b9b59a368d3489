// vantor scene's arguments, in the test process. What a converted file holds, as
// a script reads the JSON, is checked end to end by tests/e2e/vantor_scene.sh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/TgaFixtures.h"
#include "support/Vantor.h"

namespace {

// Runs `scene` with argument lists and compares the exit code and the text it prints. The first
// test goes through a table of failing command lines, where 2 means the arguments were wrong and 1
// means the input could not be read or parsed. The second converts an OBJ and then dumps the SVX
// it made, so its dump depends on the conversion having succeeded. Both write their inputs to the
// same scratch folder under different file names.
TEST(VantorScene, ExitCodesOfWrongArgumentsAndUnreadableInput) {
    const std::string dir = ScratchPath("scene_command/");
    const std::string quad = dir + "quad.obj";
    const std::string bad = dir + "bad.obj";
    const std::string out = dir + "x.svx";
    const std::string text = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";
    WriteBytes(quad, std::vector<u8>(text.begin(), text.end()));
    const std::string badText = "v 0 0 0\nf 1 2 3\n";
    WriteBytes(bad, std::vector<u8>(badText.begin(), badText.end()));
    const struct {
        std::vector<std::string> arguments; // after "scene"
        int exit;
        std::string says; // the first line on standard error
    } cases[] = {
        {{}, 2, "usage: vantor scene dump FILE.svx"},
        {{"dump"}, 2, "usage: vantor scene dump FILE.svx"},
        {{"dump", "a.svx", "b.svx"}, 2, "usage: vantor scene dump FILE.svx"},
        {{"frobnicate"}, 2, "usage: vantor scene dump FILE.svx"},
        {{"from-obj", quad}, 2, "usage: vantor scene from-obj IN.obj OUT.svx [OPTIONS]"},
        {{"from-obj", quad, out, "--camera", "1,2"},
         2,
         "vantor: scene from-obj: bad value '1,2' for --camera (see vantor scene --help)"},
        {{"from-obj", quad, out, "--light"}, 2, "vantor: scene from-obj: --light needs a value"},
        {{"from-obj", quad, out, "--shiny"}, 2, "vantor: scene from-obj: unknown option '--shiny'"},
        {{"from-obj", bad, out}, 1, "vantor: scene from-obj: " + bad + ":2: "},
        {{"from-obj", dir + "none.obj", out},
         1,
         "vantor: scene from-obj: cannot read '" + dir + "none.obj', which does not exist"},
        {{"dump", dir + "none.svx"}, 1, "vantor: scene dump: cannot open '" + dir + "none.svx'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"scene"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const VantorRun run = RunVantor(arguments);
        const std::string line = testing::PrintToString(arguments);
        EXPECT_EQ(run.exit, c.exit) << line << "\n" << run.err;
        // `says` is matched as a prefix, so the text after it may change. If standard error is
        // shorter, `substr` returns what there is and the comparison fails without throwing.
        EXPECT_EQ(run.err.substr(0, c.says.size()), c.says) << line;
    }
    const VantorRun help = RunVantor({"scene", "--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_NE(help.out.find("  --background R,G,B   the colour the frame is cleared to, 0 to 1\n"),
              std::string::npos)
        << help.out;
}

TEST(VantorScene, FromObjSaysWhatItWroteAndTheFileDumps) {
    const std::string dir = ScratchPath("scene_command/");
    const std::string obj = dir + "square.obj";
    const std::string svx = dir + "square.svx";
    const std::string text = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\no Square\nf 1 2 3 4\n";
    WriteBytes(obj, std::vector<u8>(text.begin(), text.end()));
    const VantorRun made =
        RunVantor({"scene", "from-obj", obj, svx, "--light", "1,2,3", "--camera", "0,0,5,0,0,0"});
    ASSERT_EQ(made.exit, 0) << made.err;
    // The single four-cornered face becomes two triangles. The light and the camera come from the
    // options, since the OBJ text has neither.
    EXPECT_EQ(made.out, svx + ": 1 meshes, 2 triangles, 1 lights, 1 cameras\n");
    EXPECT_EQ(made.err, "");

    const VantorRun dump = RunVantor({"scene", "dump", svx});
    EXPECT_EQ(dump.exit, 0);
    EXPECT_EQ(dump.err, "");
    // `rfind` with position 0 can match only at the start, so this is a starts-with test.
    EXPECT_EQ(dump.out.rfind("{\"ok\":true,\"errors\":[],\"ambient\":null,", 0), 0u) << dump.out;
    EXPECT_NE(dump.out.find("\"name\":\"Square\""), std::string::npos);
    EXPECT_EQ(dump.out.back(), '\n');
    EXPECT_EQ(dump.out.find('\n'), dump.out.size() - 1); // one line
}

} // namespace
