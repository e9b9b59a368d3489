#pragma once

// Private to the platform layer: the one way a song file becomes a libopenmpt
// module, shared by the player and the offline renderer so that both play the
// same module the same way.

#include <libopenmpt/libopenmpt.h>

namespace platform {

// The module in the file, set to play once (no repeat); empty when the file is
// missing, unreadable, too large or not a module.
openmpt_module* LoadModuleFile(const char* name);

} // namespace platform
