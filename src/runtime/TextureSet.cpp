/*
 * Owns the texture array and deletes each GL name before freeing the memory.
 */
#include "runtime/TextureSet.h"

#include "texture/Texture.h"

TextureSet::TextureSet(int count)
    : textures(count > 0 ? new Texture[count] : nullptr), count(count > 0 ? count : 0) {}

TextureSet::~TextureSet() {
    Clear();
}

Texture* TextureSet::Get(int index) {
    return index >= 0 && index < count ? &textures[index] : nullptr;
}

void TextureSet::Clear() {
    for (int i = 0; i < count; ++i) {
        textures[i].DeleteName();
    }
    delete[] textures;
    // With both fields reset, the destructor's Clear after an explicit one does nothing.
    textures = nullptr;
    count = 0;
}
