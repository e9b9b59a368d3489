#pragma once

#include <signal.h>

#include <functional>
#include <string>

#include "TextureSource.h"
#include "vantor/cli/Console.h"

// The loop of `vantor texture watch`, for working on a texture script with a
// picture viewer open beside the editor.

struct WatchSettings {
    // File (script bytes, length word first), Asm (the text disasm prints) or
    // HexFile (hex pairs, as render's --hex takes them).
    ScriptSource::Kind form = ScriptSource::File;
    std::string script; // the file watched
    int layer = 0;
    std::string out; // .png, .tga or .raw
    bool quiet = false;
    double budget = 0; // estimated nanoseconds of work a script may take
    // Signals let through while a script is read and run (they are held while a
    // picture is written, so that it is made whole or not at all); null: none.
    const sigset_t* stopRender = nullptr;
};

// Renders the script into the picture once, then again whenever the file is
// written, or replaced by a rename as many editors save (the folder is watched,
// not the file), until the descriptor stop becomes readable. A script that cannot
// be read or run gets its one line on console.err and the picture stays as it
// was; each picture written gets a line on console.out unless quiet. handled,
// when given, is called after each attempt with whether a picture was written.
// Returns the exit code: 0 once stopped, 1 when the folder cannot be watched or
// goes away.
int WatchTexture(const WatchSettings& settings, const Console& console, int stop,
                 const std::function<void(bool written)>& handled = {});
