#pragma once

#include "runtime/DemoPart.h"

class BitmapFont;
class HiResTimer;
class Scene;
class SceneList;
class SceneReader;
class SceneRenderer;
class Texture;

// The last part: data/cubo.svx, sphere-mapped with a grey plasma, its first mesh
// pushed along a per-frame choreography, under the column of greetings and credits
// scrolling up from below the screen.
class CubePart : public DemoPart {
public:
    CubePart(int param1, int param2);
    ~CubePart() override;

    void Init(int a, int b) override;
    bool Render(int a, float t) override;
    void Start() override;
    void SaveMotion(MotionTape& tape) const override;
    void RestoreMotion(MotionTape& tape) override;

    Texture* environment = nullptr;
    HiResTimer* timer = nullptr;
    BitmapFont* font = nullptr;
    SceneReader* reader = nullptr;
    SceneList* list = nullptr;
    Scene* scene = nullptr; // owned by list once loaded and added
    bool loaded = false;
    SceneRenderer* renderer = nullptr;

    // Everything a frame leaves for the next, with the mesh's path in the scene.
    struct Motion {
        // Seconds since 99 s as read by the last frame, and the text column's
        // shift, which follows the frame before that.
        float a = 0.0f;
        float scrollBase = 0.0f;
    };
    Motion motion;
};
