// The DNA scene seen as the DNA part shows it: loaded by the engine's reader, its first
// mesh moved as the part moves it and spun about its vertical axis, drawn lit and
// environment-mapped through the file's own camera.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "ShowView.h"
#include "parts/SceneLook.h"
#include "support/HeadlessGl.h"

namespace {

using namespace showview;

TEST(DnaScene, TheFileCameraFramesTheMovedHelixRightOfTheColumnNearTheMiddle) {
    HeadlessGl gl(kFrameWidth, kFrameHeight);
    ASSERT_TRUE(gl.ok());
    std::unique_ptr<ScenePreview> dna = LoadShowScene(kDnaSceneLook);
    ASSERT_NE(dna, nullptr);
    ASSERT_NE(dna->scene->meshes, nullptr);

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
        UseBand();
        SceneView view = dna->FirstView();
        view.farPlane = c.farPlane;
        dna->scene->meshes->rotation->y = c.spin;
        dna->Draw(view);
        Coverage seen = FinishFrame(c.png);
        // A helix that fills a good part of the band, not a speck and not a wall...
        EXPECT_GT(seen.Share(), 0.08);
        EXPECT_LT(seen.Share(), 0.45);
        // ...standing clear of the page column (the left third) and near the middle, where
        // it stays once the column has gone, running off the top and bottom of the band
        // like a strand too long to see whole.
        EXPECT_GT(seen.left, kBandWidth / 3 + 20) << seen.left;
        EXPECT_LT(seen.right, kBandWidth * 13 / 16) << seen.right;
        EXPECT_EQ(seen.bottom, 0);
        EXPECT_EQ(seen.top, kBandHeight - 1);
    }
}

} // namespace
