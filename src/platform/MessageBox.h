#pragma once

// A modal message box with one OK button and an information icon, owned by no
// window. With no display the caption and the text go to standard error instead.
void ShowMessageBox(const char* text, const char* caption);

// Tests and tools take what would have been shown instead of showing it.
// A null sink restores the normal behaviour.
using MessageBoxSink = void (*)(const char* text, const char* caption, void* context);
void SetMessageBoxSink(MessageBoxSink sink, void* context);
