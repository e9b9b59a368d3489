#include "texture/OpcodeTable.h"
#include "texture/Texture.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool TextureGenerator::Step() {
    if (script == nullptr) {
        return false;
    }
    const u32 end = ScriptLength(script) + 4;
    if (scriptOffset >= end) {
        return false;
    }
    LayerSizes sizes;
    for (int i = 0; i < kLayerCount; ++i) {
        sizes.width[i] = layers[i].width;
        sizes.height[i] = layers[i].height;
    }
    DecodedOperation op;
    // A bad operation ends the run where it stands: nothing of it runs, and
    // scriptOffset stays on it so that the error can be found again.
    if (!DecodeOperation(script, end, scriptOffset, &sizes, op, error)) {
        return false;
    }
    const int index = op.TargetLayer();
    TextureLayer& target = layers[index];
    kOpcodeTable[op.opcode].run(target, layers, op);

    // The selected channels take the operator's result, the others keep what the
    // output store held; alpha is cleared in both.
    const u32 keepAll = 0x00FFFFFFu;
    u32 mask = 0;
    if (op.targetByte & 0x80) {
        mask |= 0x00FF0000u;
    }
    if (op.targetByte & 0x40) {
        mask |= 0x0000FF00u;
    }
    if (op.targetByte & 0x20) {
        mask |= 0x000000FFu;
    }
    const u32 keep = keepAll & ~mask;
    u32* out = output[index];
    u32* work = target.pixels;
    const std::size_t count = std::size_t(target.width) * std::size_t(target.height);
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i take = _mm_set1_epi32(int(mask));
    const __m128i hold = _mm_set1_epi32(int(keep));
    for (; i + 4 <= count; i += 4) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(work + i));
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i merged = _mm_or_si128(_mm_and_si128(w, take), _mm_and_si128(o, hold));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), merged);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(work + i), merged);
    }
#endif
    for (; i < count; ++i) {
        const u32 merged = (work[i] & mask) | (out[i] & keep);
        out[i] = merged;
        work[i] = merged;
    }
    if (count > outputExtent[index]) {
        outputExtent[index] = u32(count);
    }
    scriptOffset += op.length;
    return scriptOffset < end;
}
