#pragma once

#include "runtime/DemoPart.h"

class HiResTimer;
class Texture;
struct TgaImage;

// The logo cut into 31 x 31 tiles floating over a plane that recedes, turns and
// sinks, in front of a white-fogged two-layer tunnel with a white square at its
// centre. Draws under the projection the part before it leaves and turns lighting
// off for good.
class LogoPart : public DemoPart {
public:
    static constexpr int kGridPoints = 32; // 31 tiles each way and the far edge
    static constexpr int kTiles = 31;
    static constexpr int kSineSteps = 1024;
    static constexpr int kTunnelSteps = 32;
    // Radius of every tunnel step when the bump picture is missing or too small.
    static constexpr float kPlainTunnelRadius = 2.0f;

    struct GridPoint {
        float x = 0.0f;
        float y = 0.0f;
        float height = 0.0f; // of the tile whose first corner this is
    };

    // Sine table entries of step m around a tunnel ring: x steps in 31 parts, so m = 31
    // lands on m = 0's angle again, while y, a quarter turn ahead, steps in 32. The
    // ring comes out slightly irregular.
    static constexpr int RingSineX(int m) { return (1024 * m / 31) % kSineSteps; }
    static constexpr int RingSineY(int m) { return (32 * m + 256) % kSineSteps; }

    LogoPart(int param1, int param2);
    ~LogoPart() override;

    void Init(int a, int b) override;
    bool Render(int a, float t) override;
    void Start() override;
    void SaveMotion(MotionTape& tape) const override;
    void RestoreMotion(MotionTape& tape) override;

    // Read-only views of the part's state, for tests and tools.
    const GridPoint& Grid(int i, int j) const { return motion.tileGrid[i][j]; }
    float Sine(int n) const { return sineTable[n]; }
    float TunnelRadius(int m) const { return tunnelRadius[m]; }
    int FrameCount() const { return motion.frameCount; }
    float TunnelScroll() const { return motion.tunnelScroll; }
    float SinkSpeed() const { return motion.sinkSpeed; }
    const Texture* LogoTexture() const { return logoTexture; }
    const TgaImage* LogoPicture() const { return logoPicture; }
    const TgaImage* BumpPicture() const { return bumpPicture; }

private:
    void DrawTiles(float a, float b);
    void DrawTunnel();
    void DrawCentreSquare();

    Texture* logoTexture = nullptr;
    Texture* tunnelTexture = nullptr;
    TgaImage* logoPicture = nullptr;
    TgaImage* bumpPicture = nullptr;
    HiResTimer* timer = nullptr;

    float sineTable[kSineSteps] = {};
    float tunnelRadius[kTunnelSteps] = {};

    // Everything a frame leaves for the next: the tiles' heights sink, the tunnel
    // scrolls, the frames are counted.
    struct Motion {
        GridPoint tileGrid[kGridPoints][kGridPoints];
        int frameCount = 0;
        float tunnelScroll = 0.0f;
        float sinkSpeed = 0.0f;
    };
    Motion motion;
};
