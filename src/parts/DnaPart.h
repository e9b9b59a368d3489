#pragma once

#include "runtime/DemoPart.h"

class BitmapFont;
class HiResTimer;
class Scene;
class SceneList;
class SceneReader;
class SceneRenderer;
class Texture;
struct GLUquadric;

// The second part: the helix of data/dna.svx spinning, environment-mapped, inside
// two huge counter-rotating spheres, a column of text pages scrolling up at the left
// and one line sliding in along the bottom. The spins follow the part's stopwatch;
// the column and the line move a fixed step per frame.
//
// The part sets no projection before it draws the scene, and no blend factors before
// it draws the spheres: both come from the frame before (on its first frame, from the
// title part), and the projection it leaves is the one the logo part draws under.
class DnaPart : public DemoPart {
public:
    static constexpr int kPageCount = 50;
    static constexpr float kPageStep = 0.002f;

    DnaPart(int param1, int param2);
    ~DnaPart() override;

    void Init(int a, int b) override;
    bool Render(int a, float t) override;
    void Start() override;
    void SaveMotion(MotionTape& tape) const override;
    void RestoreMotion(MotionTape& tape) override;

    Texture* pageTexture = nullptr;       // owned; the page of small text
    Texture* plasmaTexture = nullptr;     // owned; the scene's environment, the outer sphere
    Texture* darkPlasmaTexture = nullptr; // owned; the inner sphere
    HiResTimer* timer = nullptr;          // lives with the program
    BitmapFont* font = nullptr;           // its lists are killed; the font lives with the program
    SceneReader* reader = nullptr;        // owned
    SceneList* list = nullptr;            // owned, and through it the scene once added
    Scene* scene = nullptr;               // held by the list once loaded
    bool loaded = false;
    SceneRenderer* renderer = nullptr; // owned

    GLUquadric* quadric = nullptr; // owned; both spheres

    // Everything a frame leaves for the next, with the helix's turn in the scene.
    struct Motion {
        float stripOffset = -1.0f; // the column of pages; +kPageStep after every page drawn
    };
    Motion motion;

private:
    void DrawSpheres(float t);
    void DrawPages();
};
