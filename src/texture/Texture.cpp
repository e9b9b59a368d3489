#include "texture/Texture.h"

#include "gl/Gl.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// An output store, zeroed. A block this large is fresh pages that the system
// hands out already zero, so calloc need not write it, and a store that no
// operation writes costs no memory: most textures write one or two of their six.
// A failure goes the way of operator new's: the new handler, or std::bad_alloc.
u32* NewZeroedStore() {
    for (;;) {
        if (void* store = std::calloc(TextureLayer::kStorePixels, sizeof(u32))) {
            return static_cast<u32*>(store);
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

} // namespace

TextureLayer::TextureLayer() : pixels(new u32[kStorePixels]) {}

TextureLayer::~TextureLayer() {
    delete[] pixels;
}

TextureGenerator::TextureGenerator() {
    for (u32*& store : output) {
        store = NewZeroedStore();
    }
    // Every store is zero already, so the generator starts as Reset leaves it
    // without clearing anything.
}

TextureGenerator::~TextureGenerator() {
    delete[] script;
    for (u32* store : output) {
        std::free(store);
    }
}

void TextureGenerator::SetScript(const u8* source) {
    const u32 length = ScriptLength(source);
    delete[] script;
    script = new u8[std::size_t(length) + 4];
    std::memcpy(script, source, std::size_t(length) + 4);
}

bool TextureGenerator::SetScript(const u8* source, std::size_t size) {
    if (size < 4 || ScriptLength(source) > size - 4) {
        return false;
    }
    SetScript(source);
    return true;
}

void TextureGenerator::Reset() {
    for (int i = 0; i < kLayerCount; ++i) {
        layers[i].width = 0;
        layers[i].height = 0;
        // Callers copy pictures into output[0] directly, so it is always cleared
        // whole; the others are written only by Step, which records how far.
        const std::size_t dirty = i == 0 ? TextureLayer::kStorePixels : outputExtent[i];
        std::memset(output[i], 0, dirty * sizeof(u32));
        outputExtent[i] = 0;
    }
    scriptOffset = 4;
    error = ScriptError{};
}

void TextureGenerator::Run() {
    Reset();
    while (Step()) {
    }
}

Texture::Texture() {
    gl::GenTextures(1, &glName);
}

Texture::~Texture() = default;

void Texture::Generate() {
    Run();
    SwapRedBlue();
    Upload();
}

bool Texture::GenerateStep() {
    if (Step()) {
        return true;
    }
    SwapRedBlue();
    Upload();
    return false;
}

void Texture::SwapRedBlue() {
    const long count = long(width) * long(height);
    if (count <= 0) {
        return;
    }
    u32* pixels = output[0];
    const long limit = count < TextureLayer::kStorePixels ? count : TextureLayer::kStorePixels;
    for (long i = 0; i < limit; ++i) {
        const u32 p = pixels[i];
        pixels[i] = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
    }
}

void Texture::Upload() {
    // A size beyond the store would have GL read past the end of output[0].
    const long count = long(width) * long(height);
    if (width <= 0 || height <= 0 || count > TextureLayer::kStorePixels) {
        return;
    }
    gl::BindTexture(GL_TEXTURE_2D, glName);
    gl::TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 10497.0f);
    gl::TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, 10497.0f);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    if (mipmaps == 1) {
        glu::Build2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                            output[0]);
    } else {
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       output[0]);
    }
}

void Texture::Bind() {
    gl::BindTexture(GL_TEXTURE_2D, glName);
}

void Texture::DeleteName() {
    gl::DeleteTextures(1, &glName);
    glName = 0;
}
