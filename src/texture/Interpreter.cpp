#include "texture/Texture.h"

// Placeholder until the opcode table lands: no operation runs.
bool TextureGenerator::Step() { return false; }
