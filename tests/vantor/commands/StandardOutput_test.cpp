// What a command prints is only out once standard output has taken it: a full disk
// (/dev/full) fails the command with the system's reason, whatever the command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/TgaFixtures.h"
#include "support/Vantor.h"

namespace {

TEST(VantorStandardOutput, AFullDiskFailsEveryCommandThatPrints) {
    const std::string tga = ScratchPath("full_disk/picture.tga");
    WriteBytes(tga, MakeTga(2, 2, 2, 24, 0x00, "", std::vector<u8>(12, 0x40)));
    const std::string obj = ScratchPath("full_disk/quad.obj");
    const std::string text = "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n";
    WriteBytes(obj, std::vector<u8>(text.begin(), text.end()));
    const std::string svx = ScratchPath("full_disk/quad.svx");
    ASSERT_EQ(RunVantor({"scene", "from-obj", obj, svx}).exit, 0);
    const struct {
        std::vector<std::string> arguments;
        std::string command; // as the message names it
    } cases[] = {
        {{"image", "dump", tga}, "image dump"},
        {{"image", "dump", "--header", tga}, "image dump"},
        {{"scene", "dump", svx}, "scene dump"},
        // Its summary line (a camera and a light given: no notes).
        {{"scene", "from-obj", obj, svx, "--camera", "0,0,5,0,0,0", "--light", "0,5,5"},
         "scene from-obj"},
        {{"texture", "list"}, "texture list"},
        {{"texture", "disasm", "--stored", "SoftSpotScript"}, "texture disasm"},
        {{"image", "dump", "--help"}, "image dump"},
        {{"help", "scene"}, "help"},
        {{"completion", "bash"}, "completion"},
        {{"--version"}, ""},
    };
    for (const auto& c : cases) {
        const std::string line = testing::PrintToString(c.arguments);
        const VantorRun run = RunVantorWithOutput("/dev/full", c.arguments);
        EXPECT_EQ(run.exit, 1) << line;
        const std::string says = "vantor" + (c.command.empty() ? "" : " " + c.command) +
                                 ": cannot write standard output: No space left on device\n";
        EXPECT_EQ(run.err, says) << line;
    }
    // The same commands succeed where the output goes.
    const VantorRun fine = RunVantorWithOutput("/dev/null", {"image", "dump", tga});
    EXPECT_EQ(fine.exit, 0);
    EXPECT_EQ(fine.err, "");
}

} // namespace
