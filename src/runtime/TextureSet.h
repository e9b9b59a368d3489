#pragma once

class Texture;

// A fixed number of textures that a part may keep together and release at once.
// Needs a current GL context to be made (each texture takes a GL name).
class TextureSet {
public:
    explicit TextureSet(int count);
    ~TextureSet();
    TextureSet(const TextureSet&) = delete;
    TextureSet& operator=(const TextureSet&) = delete;

    int Count() const { return count; }
    Texture* Get(int index); // empty outside 0 .. Count() - 1
    // Releases the textures and their GL names; the set is empty afterwards.
    void Clear();

private:
    Texture* textures;
    int count;
};
