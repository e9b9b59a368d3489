#include "platform/MessageBox.h"

#include <cstdio>

#include "platform/WebPage.h"

namespace {
MessageBoxSink boxSink = nullptr;
void* boxContext = nullptr;
} // namespace

void SetMessageBoxSink(MessageBoxSink sink, void* context) {
    boxSink = sink;
    boxContext = context;
}

// A page has no modal box that fits a show in its middle: the words go to the
// page's report line (and the console) and the show goes on as it would after OK.
void ShowMessageBox(const char* text, const char* caption) {
    if (boxSink != nullptr) {
        boxSink(text, caption, boxContext);
        return;
    }
    char line[512];
    std::snprintf(line, sizeof line, "%s: %s", caption, text);
    platform::PageSay(line);
}
