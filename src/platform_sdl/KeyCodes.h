#pragma once

#include <SDL.h>

#include "base/IntTypes.h"

namespace platform {

// The virtual-key code of an SDL key, 0 for keys the show has no code for.
u32 VirtualKeyOf(SDL_Keycode key);

} // namespace platform
