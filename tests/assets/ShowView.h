#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/IntTypes.h"
#include "parts/ScenePreview.h"
#include "scene/Scene.h"
#include "scene/SceneReader.h"
#include "support/Png.h"

// Draws the way the show does: a 640 x 480 frame whose parts draw into the 640 x 300 band
// 100 pixels above the bottom.
namespace showview {

constexpr int kFrameWidth = 640, kFrameHeight = 480;
constexpr int kBandX = 0, kBandY = 100, kBandWidth = 640, kBandHeight = 300;

// The band the parts draw into; what they draw there comes from ScenePreview, which
// draws a scene as its part does (src/parts/ScenePreview.h).
inline void UseBand() {
    glViewport(kBandX, kBandY, kBandWidth, kBandHeight);
}

// A show's scene file (data/dna.svx, data/cubo.svx) loaded by the engine's reader and
// set up as its part shows it; null when it does not load.
inline std::unique_ptr<ScenePreview> LoadShowScene(const SceneLook& look) {
    Scene* scene = new Scene;
    SceneReader reader;
    if (!reader.Load(look.file, &scene)) {
        delete scene;
        return nullptr;
    }
    return std::make_unique<ScenePreview>(scene, &look);
}

// What the band shows: how many pixels something was drawn on, and their bounds.
struct Coverage {
    int lit = 0;
    int left = kBandWidth, right = -1, bottom = kBandHeight, top = -1;
    double Share() const { return double(lit) / (kBandWidth * kBandHeight); }
    bool TouchesEdge() const {
        return lit > 0 &&
               (left == 0 || bottom == 0 || right == kBandWidth - 1 || top == kBandHeight - 1);
    }
};

// Reads the frame back, keeps it as a PNG under test-output/ (unless the name is empty)
// and measures the band.
inline Coverage FinishFrame(const std::string& pngName) {
    std::vector<u32> frame = ReadFramebufferRgba(kFrameWidth, kFrameHeight);
    if (!pngName.empty())
        WriteRgbPng(TestOutputPath(pngName), frame, kFrameWidth, kFrameHeight, true);
    Coverage c;
    for (int y = 0; y < kBandHeight; ++y)
        for (int x = 0; x < kBandWidth; ++x) {
            u32 p = frame[size_t(y + kBandY) * kFrameWidth + x + kBandX];
            if ((p & 0xFFFFFF) == 0)
                continue;
            ++c.lit;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            c.bottom = std::min(c.bottom, y);
            c.top = std::max(c.top, y);
        }
    return c;
}

} // namespace showview
