// vantor display: whether the show would find a display to open its window on,
// by the show's own test, so that scripts can choose between playing the show
// and capturing it to a video.

#include <cstdio>

#include "ShowCommands.h"
#include "platform/Window.h"

const CommandSpec kDisplayCommand = {
    "display", "", "say whether the show has a display to show on here (exit 0) or not (exit 1)",
    {},        {},
};

int RunDisplayCommand(int argc, char** argv, const Console& console) {
    Arguments arguments;
    const int early = ReadCommandLine(kDisplayCommand, argc - 1, argv + 1, console, &arguments);
    if (early >= 0) {
        return early;
    }
    const bool display = platform::HasDisplay();
    platform::QuitPlatform();
    if (!display) {
        std::fprintf(console.out,
                     "no display to show on (is DISPLAY set to a running X server?)\n");
        return 1;
    }
    std::fprintf(console.out, "a display to show on\n");
    return 0;
}
