// vantor scene render brings up SDL's offscreen video driver, so it runs as the
// program; the frames it must give are drawn here on the tests' own headless
// context, as the asset tests draw them (tests/assets/).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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
        EXPECT_EQ(
            run.err,
            std::string("vantor scene render: look: ") +
                (look == &kDnaSceneLook ? "dna, as the DNA part draws dna.svx"
                                        : "cube, as the cube part draws cubo.svx") +
                " (by the file's name; --look plain for the scene's own camera and lights)\n");
        EXPECT_TRUE(ReadBytes(out) == expected) << "the picture differs from the asset frame";

        // Standard output takes the same picture.
        const VantorRun piped = RunVantorProgram({"scene", "render", look->file, "-o", "-"});
        ASSERT_EQ(piped.exit, 0) << piped.err;
        EXPECT_TRUE(std::vector<u8>(piped.out.begin(), piped.out.end()) == expected);
    }
}

// The look follows --look, else the file's name (wherever it lies), else is plain; one
// line says which. Plain draws from the scene's own camera and lights, and lights a
// scene that has none from the eye, so that what is in view is never black.
TEST(VantorSceneRender, TheLookIsAskedForOrByNameAndSaidInOneLine) {
    const std::vector<u8> cube = AssetFrame(kCubeSceneLook, "scene_render_look_cube_asset.png");
    const std::vector<u8> dna = AssetFrame(kDnaSceneLook, "scene_render_look_dna_asset.png");
    ASSERT_FALSE(cube.empty());
    ASSERT_FALSE(dna.empty());
    const std::vector<u8> cubeBytes = ReadBytes("data/cubo.svx");
    WriteBytes(ScratchPath("scene_look/mycube.svx"), cubeBytes);
    WriteBytes(ScratchPath("scene_look/sub/dna.svx"), ReadBytes("data/dna.svx"));
    // A quad facing the camera, with no light of its own.
    const std::string obj = ScratchPath("scene_look/quad.obj");
    const std::string text = "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n";
    WriteBytes(obj, std::vector<u8>(text.begin(), text.end()));
    const std::string unlit = ScratchPath("scene_look/unlit.svx");
    ASSERT_EQ(
        RunVantor({"scene", "from-obj", obj, unlit, "--camera", "0,0,10,0,0,0", "--quiet"}).exit,
        0);
    const std::string plainLine = "vantor scene render: look: plain, from the scene's own camera "
                                  "and lights (--look dna or --look cube draws it as that part of "
                                  "the show does)";
    const struct {
        std::vector<std::string> arguments; // after the file
        std::string file;
        std::string err;
        const std::vector<u8>* picture; // null: check the middle of the band instead
        bool middleLit;
    } cases[] = {
        // The cube part's file under another name is plain: its mesh waits out of view
        // for the part to place it, and a note says what to ask for.
        {{},
         ScratchPath("scene_look/mycube.svx"),
         plainLine + "\nvantor scene render: note: nothing of the scene is in view (a scene of "
                     "the show keeps its mesh out of view until its part places it: --look dna "
                     "or cube)\n",
         nullptr,
         false},
        {{"--look", "cube"},
         ScratchPath("scene_look/mycube.svx"),
         "vantor scene render: look: cube, as the cube part draws cubo.svx\n",
         &cube,
         true},
        {{},
         ScratchPath("scene_look/sub/dna.svx"),
         "vantor scene render: look: dna, as the DNA part draws dna.svx (by the file's name; "
         "--look plain for the scene's own camera and lights)\n",
         &dna,
         true},
        {{},
         unlit,
         plainLine + "; it has no light, so a white one at the eye lights it\n",
         nullptr,
         true},
        {{"--look=plain", "--quiet"}, unlit, "", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " " + testing::PrintToString(c.arguments));
        const std::string out = OutputPath("look.png");
        std::vector<std::string> arguments = {"scene", "render", c.file, "-o", out};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const VantorRun run = RunVantorProgram(arguments);
        ASSERT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(run.err, c.err);
        if (c.picture != nullptr) {
            EXPECT_TRUE(ReadBytes(out) == *c.picture) << "not the part's first frame";
            continue;
        }
        std::vector<u32> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(ReadPng(out, &pixels, &width, &height));
        const u32 middle = pixels[std::size_t(height / 2) * width + width / 2] & 0xFFFFFF;
        if (c.middleLit) {
            EXPECT_GT(middle & 0xFF, 0x80u) << std::hex << middle;
        } else {
            EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(),
                                    [](u32 p) { return (p & 0xFFFFFF) == 0; }));
        }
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

// from-obj without a camera places one that sees the whole mesh, wherever it lies
// and whatever its size; without a light or an ambient colour it says the show will
// draw it dark.
TEST(VantorSceneRender, FromObjPlacesACameraThatSeesTheMeshAndWarnsOfTheDark) {
    const struct {
        const char* name;
        const char* obj; // a quad, small at the origin or large far off it
        std::vector<std::string> options;
        bool placed;
        bool dark;
    } cases[] = {
        {"small",
         "v -0.01 -0.01 0\nv 0.01 -0.01 0\nv 0.01 0.01 0\nv -0.01 0.01 0\nf 1 2 3 4\n",
         {"--light", "0,0,1"},
         true,
         false},
        {"far",
         "v 900 -40 -3000\nv 1100 -40 -3000\nv 1100 160 -3000\nv 900 160 -3000\nf 1 2 3 4\n",
         {"--ambient", "0.5,0.5,0.5"},
         true,
         false},
        {"unlit",
         "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n",
         {"--camera", "0,0,6,0,0,0"},
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string obj = ScratchPath(std::string("from_obj_camera/") + c.name + ".obj");
        WriteBytes(obj, std::vector<u8>(c.obj, c.obj + std::strlen(c.obj)));
        const std::string svx = ScratchPath(std::string("from_obj_camera/") + c.name + ".svx");
        std::vector<std::string> arguments = {"scene", "from-obj", obj, svx};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const VantorRun made = RunVantor(arguments);
        ASSERT_EQ(made.exit, 0) << made.err;
        EXPECT_NE(made.out.find(", 1 cameras\n"), std::string::npos) << made.out;
        EXPECT_EQ(made.err.find("note: no --camera: 'Camera' placed at ") != std::string::npos,
                  c.placed)
            << made.err;
        EXPECT_EQ(made.err.find("note: no --light and no --ambient: the show will draw the "
                                "meshes nearly black") != std::string::npos,
                  c.dark)
            << made.err;
        if (!c.placed) {
            continue;
        }
        // Drawn by its own camera and lights, the quad fills the middle of the band.
        const std::string out = OutputPath(std::string("from_obj_") + c.name + ".png");
        const VantorRun run = RunVantorProgram({"scene", "render", svx, "-o", out, "--quiet"});
        ASSERT_EQ(run.exit, 0) << run.err;
        std::vector<u32> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(ReadPng(out, &pixels, &width, &height));
        const u32 middle = pixels[std::size_t(height / 2) * width + width / 2] & 0xFFFFFF;
        EXPECT_GT(middle & 0xFF, 0x40u) << std::hex << middle;
        // And all of it: the band's edges stay clear.
        const std::vector<int> rows = LitRows(pixels, width, height);
        ASSERT_FALSE(rows.empty());
        EXPECT_GT(rows.front(), 80);
        EXPECT_LT(rows.back(), height - 1 - 100);
    }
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
