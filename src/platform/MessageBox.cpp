#include "platform/MessageBox.h"

#include <cstdio>

// Placeholder until the SDL layer lands: every box goes to standard error.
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
    std::fprintf(stderr, "%s: %s\n", caption, text);
}
