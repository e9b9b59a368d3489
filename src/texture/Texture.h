#pragma once

#include <cstddef>

#include "base/IntTypes.h"
#include "texture/OpcodeTable.h"
#include "texture/TextureLayer.h"

// The procedural image machine: a copy of a texture script and six work layers,
// each with an output store that receives the channel-merged result of every
// operation. Has no virtual operations.
class TextureGenerator {
public:
    static constexpr int kLayerCount = 6;

    TextureGenerator();
    ~TextureGenerator();
    TextureGenerator(const TextureGenerator&) = delete;
    TextureGenerator& operator=(const TextureGenerator&) = delete;

    // Copies a script (its 32-bit little-endian length word and that many bytes).
    // The stored scripts are trusted; scripts from outside go through the sized form.
    void SetScript(const u8* script);
    // Refuses (returns false, keeps the earlier script) a length word that promises
    // more bytes than the buffer holds.
    bool SetScript(const u8* script, std::size_t size);

    // Rewinds to the first operation, clears the output stores, the layer sizes and
    // any error of the last run.
    void Reset();
    // Runs the operation at scriptOffset; true while operations remain behind it.
    // An operation that breaks a limit of the opcode table ends the run: it returns
    // false, nothing runs, and error says where and why.
    bool Step();
    void Run();

    u32 scriptOffset = 4;
    u8* script = nullptr;
    u32* output[kLayerCount];
    TextureLayer layers[kLayerCount];
    ScriptError error;
    // How many pixels from the start of each output store may be non-zero: lets
    // Reset clear only what a run wrote (output[0] is always cleared whole, since
    // pictures from files are copied into it directly). The stores start zeroed.
    u32 outputExtent[kLayerCount] = {};
};

// A generator that owns one OpenGL texture name and uploads output[0] to it.
class Texture : public TextureGenerator {
public:
    Texture();  // needs a current GL context: a name is generated here
    ~Texture(); // keeps the GL name (see DeleteName)

    void Generate();
    bool GenerateStep();
    void SwapRedBlue();
    // Uploads width x height pixels of output[0]; a size that is not positive or
    // does not fit the store uploads nothing.
    void Upload();
    void Bind();
    void DeleteName();

    u32 glName = 0;
    u8 mipmaps = 1;
    i32 width = 256;
    i32 height = 256;
};
