// Runs arbitrary bytes as a texture script: the interpreter must end the run at
// any operation its table does not allow, and never read or write outside the
// script and the stores, loop forever or crash.

#include <cstddef>
#include <cstdint>

#include "texture/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TextureGenerator* generator = new TextureGenerator;
    if (!generator->SetScript(data, size)) {
        return 0;
    }
    generator->Reset();
    // Each step runs one whole operation; a script holds at most one per two bytes.
    for (std::size_t steps = 0; steps <= size / 2 && generator->Step(); ++steps) {
    }
    return 0;
}
