#include "platform/MessageBox.h"

#include <cstdio>

#include <SDL.h>

#include "platform/Window.h"

namespace {
MessageBoxSink sink = nullptr;
void* sinkContext = nullptr;
} // namespace

void SetMessageBoxSink(MessageBoxSink newSink, void* context) {
    sink = newSink;
    sinkContext = context;
}

void ShowMessageBox(const char* text, const char* caption) {
    if (sink != nullptr) {
        sink(text, caption, sinkContext);
        return;
    }
    // SDL's box waits for the user; when it cannot be shown the words still reach them.
    if (platform::HasVisibleDisplay() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) == 0) {
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption, text);
}
