// The DNA scene seen as the DNA part shows it: loaded by the engine's reader, its first
// mesh moved by (-170, 0, +1100) and spun about its vertical axis, drawn lit through the
// file's own camera.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ShowView.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneList.h"
#include "scene/SceneReader.h"
#include "scene/SceneRenderer.h"
#include "support/HeadlessGl.h"
#include "texture/StoredScripts.h"
#include "texture/Texture.h"

namespace {

using namespace showview;

struct DnaView {
    SceneList list;
    SceneRenderer* renderer = nullptr;
    Mesh* helix = nullptr;

    bool Load() {
        Scene* scene = new Scene;
        SceneReader reader;
        if (!reader.Load("data/dna.svx", &scene)) {
            delete scene;
            return false;
        }
        list.AddScene(scene);
        renderer = new SceneRenderer;
        renderer->Setup(&list);
        helix = scene->meshes;
        helix->position->x -= 170;
        helix->position->z += 1100;
        return true;
    }
    ~DnaView() { delete renderer; }
};

TEST(DnaScene, TheFileCameraFramesTheMovedHelixInTheRightOfTheBand) {
    HeadlessGl gl(kFrameWidth, kFrameHeight);
    ASSERT_TRUE(gl.ok());
    DnaView view;
    ASSERT_TRUE(view.Load());
    Texture environment;
    environment.SetScript(RedWarpedPlasmaScript);
    environment.Generate();

    // The first frame is drawn with the far plane the title part left (900), the others
    // with 3000; the spin is set after drawing, so the first frame shows angle 0.
    struct Case {
        double farPlane;
        float spin;
        const char* png;
    } cases[] = {
        {900, 0, "dna_first_frame.png"},
        {3000, 45, "dna_spin_45.png"},
        {3000, 100, "dna_spin_100.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.png);
        BeginFrame(environment, c.farPlane);
        view.helix->rotation->y = c.spin;
        view.renderer->Render(&view.list);
        Coverage seen = FinishFrame(c.png);
        // A helix that fills a good part of the band, not a speck and not a wall...
        EXPECT_GT(seen.Share(), 0.08);
        EXPECT_LT(seen.Share(), 0.45);
        // ...standing right of the page column (the left third), running off the top
        // and bottom of the band like a strand too long to see whole.
        EXPECT_GT(seen.left, kBandWidth / 3);
        EXPECT_LT(seen.right, kBandWidth - 20);
        EXPECT_EQ(seen.bottom, 0);
        EXPECT_EQ(seen.top, kBandHeight - 1);
    }
    environment.DeleteName();
}

} // namespace
