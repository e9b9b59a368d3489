#include "texture/Random.h"

namespace rng {
namespace {

u32 state = 1;

} // namespace

void srand(u32 seed) {
    state = seed;
}

int rand() {
    state = state * 214013u + 2531011u;
    return int(state >> 16 & 0x7FFFu);
}

} // namespace rng
