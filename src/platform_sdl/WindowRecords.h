#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "platform/Window.h"

// What the window layer keeps for each window; shared by the window and the
// message code of the layer, seen by nothing above it.
namespace platform {

struct DeviceContextRecord {
    Window* window = nullptr;
    bool released = true;
};

struct Window {
    std::string className;
    WindowProcedure procedure = nullptr;
    std::string text;
    u32 style = 0;
    u32 exStyle = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool messageOnly = false;
    bool visible = false;
    bool fullscreen = false;
    bool formatSet = false;
    bool keepsFrame = false; // made with a scale or filling the desktop
    SDL_Window* sdl = nullptr;
    FrameBox frame; // in the drawable, once realised
    DeviceContextRecord dc;
};

// Places the window's frame in its drawable as it is now.
void PlaceFrame(Window* window);

// Live windows, in creation order.
std::vector<Window*>& LiveWindows();
Window* FindWindowBySdlId(Uint32 id);
// True once SDL's video subsystem is up (it is brought up on first need).
bool VideoReady();

} // namespace platform
