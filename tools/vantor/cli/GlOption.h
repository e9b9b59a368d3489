#pragma once

#include <string>

#include "CommandLine.h"

// --gl NAME, which capture and play share: the GL backend the show draws with.
inline std::string GlBackendWords() {
    return "driver es2";
}
inline constexpr OptionSpec kGlOption = WordOption(
    "--gl", "NAME",
    "draw with driver (OpenGL, the default) or es2 (the GLES 2 pipeline on OpenGL ES 2.0)",
    GlBackendWords);
