/*
 * Carries the platform layer's requests to the page's script, each through a thin C++ wrapper over
 * a JavaScript body. It keeps no state. Data comes back just for the drawable size, fetched as two
 * numbers because a JavaScript body here returns a single value, with 0 for no wish.
 */
#include "platform/WebPage.h"

#include <emscripten.h>

// Each call reaches a function of Module.page; a page without it (a bare test
// page) simply lacks that behaviour.
// clang-format off
EM_JS(void, JsPageSay, (const char* line), {
    if (Module.page && Module.page.say) Module.page.say(UTF8ToString(line));
});
EM_JS(void, JsPageNewCanvas, (), {
    if (Module.page && Module.page.newCanvas) Module.page.newCanvas();
});
EM_JS(void, JsPageShowCanvas, (), {
    if (Module.page && Module.page.showCanvas) Module.page.showCanvas();
});
EM_JS(void, JsPageMomentReady, (), {
    if (Module.page && Module.page.momentReady) Module.page.momentReady();
});
EM_JS(void, JsPageShowEnded, (int exitCode), {
    if (Module.page && Module.page.showEnded) Module.page.showEnded(exitCode);
});
// Set on the document itself, so it works without Module.page too.
EM_JS(void, JsPageSetTitle, (const char* title), {
    document.title = UTF8ToString(title);
});
EM_JS(int, JsPageDrawableWidth, (), {
    return Module.page && Module.page.drawableSize ? Module.page.drawableSize()[0] : 0;
});
EM_JS(int, JsPageDrawableHeight, (), {
    return Module.page && Module.page.drawableSize ? Module.page.drawableSize()[1] : 0;
});
EM_JS(void, JsPageFrameDrawn, (), {
    if (Module.page && Module.page.frameDrawn) Module.page.frameDrawn();
});
// clang-format on

namespace platform {

void PageSay(const char* line) {
    JsPageSay(line);
}
// CreateWindow calls this before sizing the canvas, so that the size lands on the new one.
void PageNewCanvas() {
    JsPageNewCanvas();
}
void PageShowCanvas() {
    JsPageShowCanvas();
}
void PageMomentReady() {
    JsPageMomentReady();
}
void PageShowEnded(int exitCode) {
    JsPageShowEnded(exitCode);
}
void PageSetTitle(const char* title) {
    JsPageSetTitle(title);
}
// The caller puts its defaults in both outputs first. They change as a pair: an answer of 1920 by
// 0 leaves 640 by 480 as it was, not 1920 by 480.
void PageDrawableSize(int* width, int* height) {
    const int wantedWidth = JsPageDrawableWidth();
    const int wantedHeight = JsPageDrawableHeight();
    if (wantedWidth > 0 && wantedHeight > 0) {
        *width = wantedWidth;
        *height = wantedHeight;
    }
}
void PageFrameDrawn() {
    JsPageFrameDrawn();
}

} // namespace platform
