#include "texture/OpcodeTable.h"
#include "texture/Texture.h"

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
    for (std::size_t i = 0; i < count; ++i) {
        const u32 merged = (work[i] & mask) | (out[i] & keep);
        out[i] = merged;
        work[i] = merged;
    }
    scriptOffset += op.length;
    return scriptOffset < end;
}
