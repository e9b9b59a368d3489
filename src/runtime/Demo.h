#pragma once

#include "base/IntTypes.h"
#include "runtime/DemoPart.h"

class GLWindow;
class HiResTimer;
class MusicPlayer;

// The show: its window, music, stopwatch and four timed parts, and the loop
// that plays them. Called in the order construct, Init, Run, Shutdown, delete.
class Demo {
public:
    Demo(const char* title, int width, int height, int bits, bool fullscreen,
         PartMaker makePart = MakePlainPart);
    ~Demo();
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    // Prepares the four parts (textures, pictures, fonts, scenes).
    void Init();
    // Shows the window and plays the show; the process exit code.
    int Run();
    void Shutdown();
    void OnResize();

    // False when the window could not be created; the show cannot go on then.
    bool HasWindow() const { return window != nullptr; }
    GLWindow* GetWindow() { return window; }

    static constexpr int kMixRate = 44000;

private:
    void MakeParts(PartMaker makePart);
    DemoPart* Part(int number);
    void DrawFrame();

    bool done;
    char title[256];
    GLWindow* window;
    MusicPlayer* music;
    const char* musicFile;
    HiResTimer* timer;
    DemoPart* part1;
    DemoPart* part2;
    DemoPart* part3;
    DemoPart* part4;
};
