// vantor scene render brings up SDL's offscreen video driver, so it runs as the
// program; the frames it must give are drawn here on the tests' own headless
// context, as the asset tests draw them (tests/assets/).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/ShowView.h"
#include "image/TgaFixtures.h"
#include "parts/SceneLook.h"
#include "support/HeadlessGl.h"
#include "support/PngRead.h"
#include "support/Vantor.h"

namespace {

using namespace showview;

std::string OutputPath(const std::string& name) {
    return TestOutputPath("scene_render_" + name);
}

// The frame of the asset tests: the scene's first view in the show's band.
std::vector<u8> AssetFrame(const SceneLook& look, const std::string& png) {
    HeadlessGl gl(kFrameWidth, kFrameHeight);
    std::unique_ptr<ScenePreview> preview = gl.ok() ? LoadShowScene(look) : nullptr;
    if (preview == nullptr) {
        return {};
    }
    UseBand();
    preview->Draw(preview->FirstView());
    FinishFrame(png);
    return ReadBytes(TestOutputPath(png));
}

TEST(VantorSceneRender, TheShowsScenesComeOutAsTheAssetTestsSeeThem) {
    for (const SceneLook* look : {&kDnaSceneLook, &kCubeSceneLook}) {
        SCOPED_TRACE(look->file);
        const std::string name = std::string(look == &kDnaSceneLook ? "dna" : "cubo");
        const std::vector<u8> expected = AssetFrame(*look, "scene_render_" + name + "_asset.png");
        ASSERT_FALSE(expected.empty());
        const std::string out = OutputPath(name + ".png");
        const VantorRun run = RunVantorProgram({"scene", "render", look->file, "-o", out});
        ASSERT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(ReadBytes(out) == expected) << "the picture differs from the asset frame";

        // Standard output takes the same picture.
        const VantorRun piped = RunVantorProgram({"scene", "render", look->file, "-o", "-"});
        ASSERT_EQ(piped.exit, 0) << piped.err;
        EXPECT_TRUE(std::vector<u8>(piped.out.begin(), piped.out.end()) == expected);
    }
}

// Rows of a picture, top first, that hold anything but black.
std::vector<int> LitRows(const std::vector<u32>& pixels, int width, int height) {
    std::vector<int> rows;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((pixels[std::size_t(y) * width + x] & 0xFFFFFF) != 0) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

TEST(VantorSceneRender, ALargerFrameKeepsTheBandAtItsShare) {
    const std::string out = OutputPath("dna_1280x960.png");
    const VantorRun run =
        RunVantorProgram({"scene", "render", "data/dna.svx", "--size=1280x960", "-o", out});
    ASSERT_EQ(run.exit, 0) << run.err;
    std::vector<u32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadPng(out, &pixels, &width, &height));
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 960);
    // The helix runs off the band's top and bottom: 160 rows below the top to 200
    // above the bottom, twice the show's 80 and 100.
    const std::vector<int> rows = LitRows(pixels, width, height);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 160);
    EXPECT_EQ(rows.back(), 959 - 200);
}

// A scene of the maker's own: drawn lit through its own camera, on its background.
TEST(VantorSceneRender, AnyOtherSceneIsLitOnItsBackgroundFromTheGivenCamera) {
    const std::string obj = ScratchPath("scene_render/floor.obj");
    const std::string text = "v -5 0 -5\nv 5 0 -5\nv 5 0 5\nv -5 0 5\nf 1 4 3 2\n";
    WriteBytes(obj, std::vector<u8>(text.begin(), text.end()));
    const std::string svx = ScratchPath("scene_render/floor.svx");
    ASSERT_EQ(RunVantor({"scene", "from-obj", obj, svx, "--camera", "0,8,12,0,0,0", "--light",
                         "0,10,0,1,0.5,0", "--background", "0,0,1", "--quiet"})
                  .exit,
              0);
    const struct {
        std::vector<std::string> camera;
        bool floorInSight;
    } cases[] = {
        {{}, true}, {{"--camera", "0,8,-12,0,8,-30"}, false}, // looking away
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.camera));
        const std::string out = OutputPath("floor.png");
        std::vector<std::string> arguments = {"scene", "render", svx, "-o", out};
        arguments.insert(arguments.end(), c.camera.begin(), c.camera.end());
        const VantorRun run = RunVantorProgram(arguments);
        ASSERT_EQ(run.exit, 0) << run.err;
        std::vector<u32> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(ReadPng(out, &pixels, &width, &height));
        ASSERT_EQ(width, kFrameWidth);
        ASSERT_EQ(height, kFrameHeight);
        EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x0000FFu); // the whole frame is cleared to it
        // The middle of the band: the floor, lit (the file's colours switch on the
        // renderer's white light from the viewer besides the orange one above).
        const u32 middle = pixels[std::size_t(kFrameHeight / 2 + 20) * width + width / 2];
        if (c.floorInSight) {
            EXPECT_GT((middle >> 16) & 0xFF, 0x80u) << std::hex << middle;
            EXPECT_GT((middle >> 8) & 0xFF, 0x80u) << std::hex << middle;
        } else {
            EXPECT_EQ(middle & 0xFFFFFF, 0x0000FFu) << std::hex << middle;
        }
    }
}

} // namespace
