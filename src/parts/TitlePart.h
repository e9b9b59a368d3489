#pragma once

#include "runtime/DemoPart.h"
#include "scene/Vector3.h"

class BitmapFont;
class HiResTimer;
class Texture;
struct TgaImage;
struct GLUquadric;

// The opening of the show: two plasma spheres seen from inside, fogged at first,
// the sliding title texts and the scroll text, a white flash, then two mirrored
// particle fountains and a pair of nested glass cubes.
class TitlePart : public DemoPart {
public:
    static constexpr int kPoolSize = 100;
    static constexpr const char* kCubeMapFile = "data/cube_map.tga";

    struct Particle {
        float life;
        float fade; // life lost per frame
        float red;
        float green;
        float blue;
        Vector3 position;
        Vector3 velocity; // added to the position after division by 2000
        Vector3 gravity;  // added to the velocity every frame
    };

    TitlePart(int param1, int param2);
    ~TitlePart() override;

    void Init(int a, int b) override;
    bool Render(int a, float t) override;
    void Start() override;
    void SaveMotion(MotionTape& tape) const override;
    void RestoreMotion(MotionTape& tape) override;

    // Everything a frame leaves for the next.
    struct Motion {
        float sphereAngle = 0.0f; // degrees, one more per frame
        double nameSlide = 0.0;   // (t - 13) * 90 of the frame before
        float emitterPhase = 0.0f;
        Particle firstPool[kPoolSize] = {};  // gravity towards -y
        Particle secondPool[kPoolSize] = {}; // gravity towards +y, mirrored emitter
    };

protected:
    // One frame at part time t. Render reads t from the stopwatch; tests call this
    // with times a float stopwatch cannot give, such as 27.4 exactly.
    bool DrawFrame(double t);

    Texture* texture1 = nullptr; // outer sphere
    Texture* texture2 = nullptr; // inner sphere
    Texture* texture3 = nullptr; // particle sprite
    Texture* cubeMap = nullptr;
    TgaImage* cubePicture = nullptr; // null when the picture could not be used
    HiResTimer* timer = nullptr;
    BitmapFont* font = nullptr;

    GLUquadric* quadric = nullptr;
    Motion motion;

private:
    void LoadCubeMap();
    void DrawTexts(double t);
    void DrawParticles();
    void DrawGlassCubes(double t);
};
