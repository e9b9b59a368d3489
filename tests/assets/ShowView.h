#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/IntTypes.h"
#include "support/Png.h"
#include "texture/Texture.h"

// Draws the way the show does: a 640 x 480 frame whose parts draw into the 640 x 300 band
// 100 pixels above the bottom, under their own 4:3 projections, with the part's
// stored texture bound as the sphere-mapped environment, as the parts draw their scenes.
namespace showview {

constexpr int kFrameWidth = 640, kFrameHeight = 480;
constexpr int kBandX = 0, kBandY = 100, kBandWidth = 640, kBandHeight = 300;

// The window's initial state, then the part's projection and the environment map.
inline void BeginFrame(Texture& environment, double farPlane) {
    glViewport(kBandX, kBandY, kBandWidth, kBandHeight);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, 4.0 / 3.0, 0.1, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    environment.Bind();
    glColor4f(1, 1, 1, 1);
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
