// vantor scene's arguments and checks, in the test process. What a converted file holds, as
// a script reads the JSON, is checked end to end by tests/e2e/vantor_scene.sh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/TgaFixtures.h"
#include "scene/Scene.h"
#include "scene/SceneReader.h"
#include "support/Vantor.h"

namespace {

// Runs the tool once per table row and compares the exit code, whether standard output is empty,
// how standard error begins and whether a usage follows. Code 2 stands for arguments that are
// refused, 1 for input that cannot be read or used.
TEST(VantorScene, ExitCodesOfWrongArgumentsAndUnreadableInput) {
    const std::string dir = ScratchPath("scene_command/");
    const std::string quad = dir + "quad.obj";
    const std::string bad = dir + "bad.obj";
    const std::string out = dir + "x.svx";
    // Four points and one four-cornered face, so rows that use this file can fail only through
    // their other arguments.
    const std::string text = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";
    WriteBytes(quad, std::vector<u8>(text.begin(), text.end()));
    const std::string badText = "v 0 0 0\nf 1 2 3\n";
    WriteBytes(bad, std::vector<u8>(badText.begin(), badText.end()));
    const std::string fromObj = "vantor scene from-obj: ";
    const std::string render = "vantor scene render: ";
    // No row is expected to create x.svx. The render rows that name it still expect code 2 and a
    // complaint about the option, so arguments have to be checked before the scene is opened;
    // otherwise the missing file would give code 1.
    const struct {
        std::vector<std::string> arguments; // after "scene"
        int exit;
        // Compared as a prefix, so a row may stop early. The one for bad.obj ends after the line
        // number and leaves the wording of the reason free.
        std::string says; // the first line on standard error
    } cases[] = {
        {{}, 2, "vantor scene: say which: dump, from-obj, render"},
        {{"frobnicate"}, 2, "vantor scene: unknown subcommand 'frobnicate'"},
        {{"dump"}, 2, "vantor scene dump: missing FILE.svx"},
        {{"dump", "a.svx", "b.svx"}, 2, "vantor scene dump: unexpected 'b.svx'"},
        {{"from-obj", quad}, 2, fromObj + "missing OUT.svx"},
        {{"from-obj", quad, dir + "x.obj"},
         2,
         fromObj + "OUT must end in .svx, not '" + dir + "x.obj'"},
        {{"from-obj", quad, out, "--camera", "1,2"},
         2,
         fromObj + "--camera '1,2': write [NAME=]EX,EY,EZ,TX,TY,TZ[,FOV[,NEAR,FAR]] (6, 7 or 9 "
                   "numbers)"},
        {{"from-obj", quad, out, "--camera=1,2,3,1,2,3"},
         2,
         fromObj + "--camera '1,2,3,1,2,3': the eye is the point it looks at"},
        {{"from-obj", quad, out, "--camera", "0,0,5,0,0,0,0"},
         2,
         fromObj + "--camera '0,0,5,0,0,0,0': the field of view lies between 0 and 180 "
                   "degrees, both excluded"},
        {{"from-obj", quad, out, "--camera", "0,0,5,0,0,0,180"},
         2,
         fromObj + "--camera '0,0,5,0,0,0,180': the field of view lies between 0 and 180 "
                   "degrees, both excluded"},
        {{"from-obj", quad, out, "--camera", "0,0,5,0,0,0,45,0,10"},
         2,
         fromObj + "--camera '0,0,5,0,0,0,45,0,10': NEAR must be more than 0"},
        {{"from-obj", quad, out, "--camera", "0,0,5,0,0,0,45,10,10"},
         2,
         fromObj + "--camera '0,0,5,0,0,0,45,10,10': FAR must be more than NEAR"},
        {{"from-obj", quad, out, "--light", "1,2,3,1.5,0,0"},
         2,
         fromObj + "--light '1,2,3,1.5,0,0': the colour's parts lie between 0 and 1"},
        {{"from-obj", quad, out, "--light", "0,5,0,1,1,1,0,5,0,30"},
         2,
         fromObj + "--light '0,5,0,1,1,1,0,5,0,30': the spot shines at its own position"},
        {{"from-obj", quad, out, "--light", "0,5,0,1,1,1,0,0,0,91"},
         2,
         fromObj + "--light '0,5,0,1,1,1,0,0,0,91': a spot's cut-off lies between 0 "
                   "(excluded) and 90 degrees"},
        {{"from-obj", quad, out, "--ambient", "0,0,-0.5"},
         2,
         fromObj + "--ambient '0,0,-0.5': the colour's parts lie between 0 and 1"},
        {{"from-obj", quad, out, "--background=2,0,0"},
         2,
         fromObj + "--background '2,0,0': the colour's parts lie between 0 and 1"},
        {{"from-obj", quad, out, "--ambient", "1,1,1", "--ambient", "0,0,0"},
         2,
         fromObj + "--ambient is given more than once"},
        {{"from-obj", quad, out, "--light"}, 2, fromObj + "--light needs a value (LIGHT)"},
        {{"from-obj", quad, out, "--shiny"}, 2, fromObj + "unknown option '--shiny'"},
        {{"render", out},
         2,
         render + "say where the picture goes with -o OUT.png (or -o - for standard output)"},
        {{"render", out, "-o", dir + "x.jpg"},
         2,
         render + "OUT must end in .png (or be -), not '" + dir + "x.jpg'"},
        {{"render", out, "-o", dir + "x.png", "--size", "640"},
         2,
         render + "--size '640': write WxH, each from 1 to 4096 pixels"},
        {{"render", out, "-o", dir + "x.png", "--size=0x480"},
         2,
         render + "--size '0x480': write WxH, each from 1 to 4096 pixels"},
        {{"render", out, "-o", dir + "x.png", "--size", "640x5000"},
         2,
         render + "--size '640x5000': write WxH, each from 1 to 4096 pixels"},
        {{"render", out, "-o", dir + "x.png", "--camera", "0,0,0,0,0,0"},
         2,
         render + "--camera '0,0,0,0,0,0': the eye is the point it looks at"},
        {{"from-obj", bad, out}, 1, fromObj + bad + ":2: "},
        {{"from-obj", dir + "none.obj", out},
         1,
         fromObj + "cannot read '" + dir + "none.obj': No such file or directory"},
        {{"dump", dir + "none.svx"},
         1,
         "vantor scene dump: cannot read '" + dir + "none.svx': No such file or directory"},
        {{"dump", "--", "--help"},
         1,
         "vantor scene dump: cannot read '--help': No such file or directory"},
        {{"render", dir + "none.svx", "-o", dir + "x.png"},
         1,
         render + "cannot read '" + dir + "none.svx': No such file or directory"},
        {{"render", quad, "-o", dir + "x.png"},
         1,
         render + "'" + quad + "' is not a scene file the show can load"},
    };
    for (const auto& c : cases) {
        // With "scene" in front, arguments[1] is the subcommand. The row without arguments has no
        // such element, but its exit code is 2, and the || in the output check below stops before
        // reading it.
        std::vector<std::string> arguments = {"scene"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const VantorRun run = RunVantor(arguments);
        // Rows have no names, so the printed argument list tells which one failed.
        const std::string line = testing::PrintToString(arguments);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
        EXPECT_EQ(run.exit, c.exit) << line << "\n" << run.err;
        // A dump prints its JSON even for a file it cannot read.
        EXPECT_EQ(run.out.empty(), c.exit == 2 || arguments[1] != "dump") << line;
        EXPECT_EQ(run.err.substr(0, c.says.size()), c.says) << line;
        // A wrong argument shows the usage of the subcommand at fault (or of the group).
        const std::size_t usage = run.err.find("\nusage: vantor scene");
        // Checked both ways: a row with code 1 must not show a usage. The newline in the searched
        // text makes the usage start on a line of its own, below the message.
        EXPECT_EQ(usage != std::string::npos, c.exit == 2) << line << "\n" << run.err;
    }
    // Asked for as an option, help succeeds and goes to standard output. In the table, the same
    // word after "--" is taken as a file name and fails with code 1.
    const VantorRun help = RunVantor({"scene", "from-obj", "--help"});
    EXPECT_EQ(help.exit, 0);
    // The text runs from the indent to the newline, so a change to the column spacing or the
    // wording of this help line fails here.
    EXPECT_NE(help.out.find("  --background R,G,B  the colour the frame is cleared to, each part "
                            "0 to 1\n"),
              std::string::npos)
        << help.out;
}

// A camera straight above or below what it looks at has no world up to keep: its frame
// is made from another axis and stays orthonormal, the eye in column 3 and the viewing
// direction in column 2.
TEST(VantorScene, CamerasLookingStraightUpOrDownGetAnOrthonormalFrame) {
    const std::string dir = ScratchPath("scene_command/");
    const std::string quad = dir + "camera_quad.obj"; // the other tests run beside this one
    const std::string text = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";
    WriteBytes(quad, std::vector<u8>(text.begin(), text.end()));
    const struct {
        const char* camera;
        // forward is the target minus the eye, scaled to length 1. For "0,5,10,0,0,0" the
        // difference is (0,-5,-10) with length 11.18, which gives (0,-0.447,-0.894).
        Vector3 eye, forward;
        // Whether standard error must mention the vertical view. In the third row the target is
        // 0.00001 off over a drop of 12, so the direction's x is about 8e-7: within the tolerance
        // of straight down, yet no note is wanted.
        bool note;
    } cases[] = {
        {"0,12,0,0,0,0", {0, 12, 0}, {0, -1, 0}, true},
        {"3,-5,1,3,7,1", {3, -5, 1}, {0, 1, 0}, true},
        // Nearly straight down still has a world up to keep, and the show a view.
        {"0,12,0,0.00001,0,0", {0, 12, 0}, {0, -1, 0}, false},
        {"0,5,10,0,0,0", {0, 5, 10}, {0, -0.447213595f, -0.894427191f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera);
        const std::string svx = dir + "vertical.svx";
        const VantorRun made = RunVantor({"scene", "from-obj", quad, svx, "--camera", c.camera});
        // Each pass writes the same vertical.svx, so going on after a failed run could load the
        // scene of the row before.
        ASSERT_EQ(made.exit, 0) << made.err;
        EXPECT_EQ(made.err.find("looks straight up or down") != std::string::npos, c.note)
            << made.err;
        // Load gets the address of the pointer, and the test deletes whatever scene it holds at
        // the end of the pass.
        Scene* scene = new Scene;
        SceneReader reader;
        ASSERT_TRUE(reader.Load(svx.c_str(), &scene));
        ASSERT_NE(scene->cameras, nullptr);
        // Four floats to a row: a column is every fourth element, so column 0 is m[0], m[4], m[8]
        // and the eye is m[3], m[7], m[11].
        const float* m = scene->cameras->frame->m;
        const Vector3 axes[3] = {{m[0], m[4], m[8]}, {m[1], m[5], m[9]}, {m[2], m[6], m[10]}};
        // Dots every column with every column: 1 on the diagonal means unit length, 0 elsewhere
        // means right angles.
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const float dot =
                    axes[i].x * axes[j].x + axes[i].y * axes[j].y + axes[i].z * axes[j].z;
                EXPECT_NEAR(dot, i == j ? 1.0f : 0.0f, 1e-5f) << i << " . " << j;
            }
        }
        // The direction has been through a division by its length, so it gets a tolerance. The eye
        // below is compared exactly, because its small whole numbers have exact float values.
        EXPECT_NEAR(axes[2].x, c.forward.x, 1e-5f);
        EXPECT_NEAR(axes[2].y, c.forward.y, 1e-5f);
        EXPECT_NEAR(axes[2].z, c.forward.z, 1e-5f);
        EXPECT_EQ(m[3], c.eye.x);
        EXPECT_EQ(m[7], c.eye.y);
        EXPECT_EQ(m[11], c.eye.z);
        delete scene;
    }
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
    // The four-cornered face counts as two triangles. The nouns stay plural even for a count of 1.
    EXPECT_EQ(made.out, svx + ": 1 meshes, 2 triangles, 1 lights, 1 cameras\n");
    EXPECT_EQ(made.err, "");

    const VantorRun dump = RunVantor({"scene", "dump", svx});
    EXPECT_EQ(dump.exit, 0);
    EXPECT_EQ(dump.err, "");
    // rfind with position 0 can match only at the start, so this tests how the output begins. The
    // ambient is null because no --ambient was given.
    EXPECT_EQ(dump.out.rfind("{\"ok\":true,\"errors\":[],\"ambient\":null,", 0), 0u) << dump.out;
    // The name comes from the "o Square" line of the OBJ text.
    EXPECT_NE(dump.out.find("\"name\":\"Square\""), std::string::npos);
    EXPECT_EQ(dump.out.back(), '\n');
    EXPECT_EQ(dump.out.find('\n'), dump.out.size() - 1); // one line

    // --quiet keeps the summary back; the extension is taken in any case.
    const std::string upper = dir + "SQUARE.SVX";
    // The option stands before the paths here, while other runs put options after them; both
    // orders must work.
    const VantorRun quiet = RunVantor({"scene", "from-obj", "--quiet", obj, upper});
    EXPECT_EQ(quiet.exit, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "");
    // With the summary held back, a successful dump is what shows that the file was written.
    EXPECT_EQ(RunVantor({"scene", "dump", upper}).exit, 0);
}

// A spot's direction is worked without overflow or underflow and stored so that
// the reader gets it back; one at the far edge of float, where no stored point
// gives a direction the reader can square, is refused.
TEST(VantorScene, FromObjStoresSpotDirectionsTheReaderGetsBack) {
    const std::string dir = ScratchPath("scene_spots/");
    const std::string obj = dir + "tri.obj";
    const std::string svx = dir + "tri.svx";
    const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    WriteBytes(obj, std::vector<u8>(text.begin(), text.end()));
    // The first two rows break a length worked by squaring in float: 1e-30 squared underflows to
    // 0, and 1e20 squared exceeds the float maximum of about 3.4e38. The third is an ordinary
    // case, (0,0,-12) scaled to (0,0,-1).
    const struct {
        const char* light;
        // Matched as text, so the direction must come back exact: a 0.99999994 in place of 1 would
        // fail.
        const char* direction; // as scene dump prints it
    } cases[] = {
        {"0,0,0,1,1,1,1e-30,0,0,45", "\"direction\":[1,0,0]"},
        {"1e20,0,0,1,1,1,0,0,0,45", "\"direction\":[-1,0,0]"},
        {"5,5,5,1,1,1,5,5,-7,30", "\"direction\":[0,0,-1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.light);
        const VantorRun made =
            RunVantor({"scene", "from-obj", "--quiet", obj, svx, "--light", c.light});
        ASSERT_EQ(made.exit, 0) << made.err;
        const VantorRun dump = RunVantor({"scene", "dump", svx});
        EXPECT_NE(dump.out.find(c.direction), std::string::npos) << dump.out;
    }
    // Both ends fit in a float, but their difference of -6e38 does not.
    const VantorRun far =
        RunVantor({"scene", "from-obj", obj, svx, "--light", "3e38,0,0,1,1,1,-3e38,0,0,45"});
    // Refused as a wrong argument, with code 2, although each number on its own can be read.
    EXPECT_EQ(far.exit, 2);
    EXPECT_NE(far.err.find("a spot this far out has no direction a scene file can hold"),
              std::string::npos)
        << far.err;
    // An eye far out looking along x is not looking up or down.
    const VantorRun camera =
        RunVantor({"scene", "from-obj", obj, svx, "--camera", "3e38,0,0,0,0,0"});
    // Squaring 3e38 overflows float as well, yet this camera must be accepted, unlike the spot
    // above.
    EXPECT_EQ(camera.exit, 0);
    EXPECT_EQ(camera.err.find("looks straight up or down"), std::string::npos) << camera.err;
}

} // namespace
