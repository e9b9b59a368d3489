#include "texture/Random.h"

namespace rng::detail {

u32 state = 1;

} // namespace rng::detail
