#include "runtime/GLWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "runtime/OffscreenPlay.h"

using namespace platform;

// Two of SDL's own calls, to give the window a drawable of another size; the
// platform layer keeps SDL's headers to itself.
extern "C" {
struct SDL_Window;
SDL_Window* SDL_GL_GetCurrentWindow(void);
void SDL_SetWindowSize(SDL_Window* window, int width, int height);
}

namespace {

using Viewport = std::array<GLint, 4>;

// Needs a current GL context. The order is x, y, width, height, with y counted from the bottom of
// the window.
Viewport CurrentViewport() {
    Viewport viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return viewport;
}

OffscreenPlaySettings Quick() {
    OffscreenPlaySettings settings;
    settings.readFrame = [](int) { return false; };
    return settings;
}

TEST(GLWindow, ShowSetsTheViewportBandTheProjectionAndTheInitialState) {
    Viewport viewport{};
    GLfloat projection[16] = {};
    GLfloat clear[4] = {};
    GLfloat colour[4] = {};
    GLint depthFunc = 0;
    GLboolean texturing = GL_FALSE;
    GLboolean depthTest = GL_FALSE;
    GLint depthBits = 0;
    bool screenSaverOff = false;
    PlayOffscreen(Quick(), [&](const PlayedFrame&) {
        screenSaverOff = ScreenSaverSuppressed();
        viewport = CurrentViewport();
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        glGetFloatv(GL_CURRENT_COLOR, colour);
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        texturing = glIsEnabled(GL_TEXTURE_2D);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        return false;
    });
    EXPECT_EQ(viewport, (Viewport{0, 100, 640, 300}));
    EXPECT_TRUE(screenSaverOff);
    // 45 degrees vertically over the whole 4:3 client area, not the band.
    const float f = 1.0f / std::tan(22.5f * 3.14159265f / 180.0f);
    EXPECT_NEAR(projection[5], f, 1e-5);
    EXPECT_NEAR(projection[0], f * 3.0f / 4.0f, 1e-5);
    EXPECT_NEAR(projection[10], -(3000.0f + 0.1f) / (3000.0f - 0.1f), 1e-5);
    EXPECT_FLOAT_EQ(clear[3], 0.5f);
    EXPECT_FLOAT_EQ(colour[3], 0.5f);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_TRUE(texturing);
    EXPECT_TRUE(depthTest);
    EXPECT_GE(depthBits, 16); // the offscreen surface is single-buffered: no check of that
}

struct ResizeCase {
    int width;
    int height;
    Viewport viewport;
};

TEST(GLWindow, ResizeMovesTheBandAndKeepsItWhenTheWindowIsTooLow) {
    const ResizeCase cases[] = {
        {800, 600, {0, 100, 800, 420}},
        {640, 100, {0, 100, 800, 420}}, // a negative band is refused: the last one stays
        {640, 0, {0, 100, 800, 420}},
        {640, 480, {0, 100, 640, 300}},
    };
    std::map<int, Viewport> seen;
    std::map<int, int> heights;
    PlayOffscreen(Quick(), [&](const PlayedFrame& frame) {
        const int step = frame.index;
        if (step > 0) {
            seen[step - 1] = CurrentViewport();
            heights[step - 1] = frame.window->GetHeight();
        }
        if (step < 4) {
            PostMessage(frame.window->GetHandle(), WM_SIZE, 0,
                        MakeLParam(cases[step].width, cases[step].height));
        }
        return step < 4;
    });
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i], cases[i].viewport) << cases[i].width << "x" << cases[i].height;
        EXPECT_EQ(heights[i], cases[i].height == 0 ? 1 : cases[i].height);
    }
}

// A drawable larger than the window asked for (high DPI: Wayland with scaling)
// gets its band from the first frame, not the corner of it that 640 x 480 covers.
TEST(GLWindow, TheFirstViewportIsTheDrawablesWhenItIsNotTheAskedSize) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    {
        GLWindow window(nullptr);
        ASSERT_TRUE(window.Create("It's done...", 640, 480, 32, false));
        // The offscreen driver's drawable is its window: made larger, it stands
        // for a drawable with two pixels per unit.
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1280, 960);
        ASSERT_TRUE(window.Show());
        EXPECT_EQ(CurrentViewport(), (Viewport{0, 100, 1280, 780}));
        window.Kill();
    }
    ClearMessageQueue();
    QuitPlatform();
}

// Create makes the hidden window with its context current; Kill releases it
// all without a word. A second Kill (as after a Show that failed, when the
// driver's Shutdown kills again) must not release the same handles twice: only
// the class, already gone, is reported.
TEST(GLWindow, KillReleasesEverythingOnceAndASecondKillTouchesNoStaleHandle) {
    // SDL reads this variable when its video side starts, so it has to be set before the window is
    // created.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::vector<std::string> boxes;
    // The sink is a plain function pointer and can capture nothing, so the list travels through
    // the void pointer.
    SetMessageBoxSink(
        [](const char* text, const char* caption, void* seen) {
            EXPECT_STREQ(caption, "svxVantor Error");
            static_cast<std::vector<std::string>*>(seen)->push_back(text);
        },
        &boxes);
    {
        GLWindow window(nullptr);
        ASSERT_TRUE(window.Create("It's done...", 640, 480, 32, true));
        const WindowHandle handle = window.GetHandle();
        EXPECT_TRUE(IsWindow(handle));
        EXPECT_FALSE(IsWindowVisible(handle)); // shown only by Show
        EXPECT_FALSE(window.IsFullscreen());   // the offscreen display lists no modes
        EXPECT_STREQ(window.GetTitle(), "It's done...");
        EXPECT_TRUE(IsWindowClassRegistered(GLWindow::kClassName));

        window.Kill();
        EXPECT_TRUE(boxes.empty());
        EXPECT_FALSE(IsWindow(handle));
        EXPECT_FALSE(IsWindowClassRegistered(GLWindow::kClassName));

        window.Kill();
        EXPECT_EQ(boxes, std::vector<std::string>{"when unregistering window class"});
    }
    // The window's scope has closed, so its destructor ran with the sink still in place. The sink
    // must go before the list it points to does.
    SetMessageBoxSink(nullptr, nullptr);
    QuitPlatform();
}

} // namespace
